#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "LargeBook.h"
#include "platform/CodePage.h"
#include "platform/PhraseConverter.h"

namespace vellumar::bench {
namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;

// A novel of the sample's poems and sentences, as the reader converts one: GBK lines with CR LF.
std::string NovelText(std::size_t bytes) {
    std::string error;
    const tools::BookSample sample = tools::ReadBookSample(VELLUMAR_SAMPLE_BOOK, error);
    std::string text;
    tools::GenerateBook(sample, static_cast<std::int64_t>(bytes), [&](std::string_view line) {
        text += line;
        text += "\r\n";
    });
    return text;
}

// Ten megabytes of a GBK novel turned into traditional characters by phrases (s2t), once by
// the opencc command on the text's UTF-8 form and once by the reader, GBK in and GBK out as a
// book is converted; both speeds are quoted on the GBK text's size.
void BM_PhraseConversion10MB(benchmark::State& state) {
    const CodePage& gbk = *CodePage::ForNumber(936);
    const std::string text = NovelText(10 * kMegabyte);
    const std::string base = "/tmp/vellumar-bench-phrases-" + std::to_string(getpid());
    const std::string input = base + "-in.txt";
    const std::string output = base + "-out.txt";
    std::ofstream(input, std::ios::binary) << gbk.ToUtf8(text);
    const std::string command = "opencc -c s2t.json -i " + input + " -o " + output;

    std::string error;
    const std::unique_ptr<PhraseConverter> converter = PhraseConverter::Open("s2t", error);
    if (!converter) {
        state.SkipWithError(error.c_str());
        return;
    }
    double commandSeconds = 0;
    double oursSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const int rc = std::system(command.c_str());
        commandSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (rc != 0) {
            state.SkipWithError("the opencc command failed or is not installed");
            break;
        }
        start = std::chrono::steady_clock::now();
        PhraseResult result = converter->Convert(text, gbk, gbk);
        oursSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(oursSeconds);
        benchmark::DoNotOptimize(result);
    }
    std::remove(input.c_str());
    std::remove(output.c_str());
    if (commandSeconds > 0 && oursSeconds > 0) {
        const double megabytes = static_cast<double>(text.size()) / kMegabyte;
        state.counters["opencc_command_MBps"] = megabytes / commandSeconds;
        state.counters["reader_MBps"] = megabytes / oursSeconds;
        state.counters["speedup"] = commandSeconds / oursSeconds;
    }
}
BENCHMARK(BM_PhraseConversion10MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace vellumar::bench

BENCHMARK_MAIN();
