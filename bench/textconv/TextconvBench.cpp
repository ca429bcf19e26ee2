/*
 * Times the GB and Big5 conversions, Big5 detection and the text preparation of a book, and sets
 * GbToBig5 beside the opencc command. The texts are built once, on first use, in function-local
 * statics and shared by every benchmark. Preparation writes into CountingBook, which keeps only
 * counts of appended lines and chunks, either inline or started through TProcTextThread with a
 * ManualDispatcher that this thread pumps.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "BenchText.h"
#include "platform/CodePage.h"
#include "platform/ManualDispatcher.h"
#include "textconv/GbBig5.h"
#include "textconv/ProcTextThread.h"
#include "textconv/TextPreparation.h"

namespace vellumar::bench {
namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;

const std::string& GbText() {
    static const std::string text = GbBookText(16 * kMegabyte);
    return text;
}

// Built from the GB text, so the two conversion benchmarks work on the same characters.
const std::string& Big5Text() {
    static const std::string text = GbToBig5(GbText());
    return text;
}

const std::string& HundredMegabyteBook() {
    static const std::string text = GbBookText(100 * kMegabyte);
    return text;
}

// A book that only counts what reaches it, so that the figures are the preparation's own.
class CountingBook final : public PreparedBook {
public:
    CountingBook(bool threaded) : threaded_(threaded) {}
    bool Threaded() const override { return threaded_; }
    std::int64_t StartOffset() const override { return 1; }
    void SetLoading(bool) override {}
    void ClearLines() override {}
    // Counts lines and calls; chunks lets the latency benchmark see the first delivery.
    void AppendLines(std::vector<std::string> lines) override {
        appended += lines.size();
        ++chunks;
    }
    void ReplaceLines(std::vector<std::string>) override {}
    void TextChanged() override {}

    std::size_t appended = 0;
    std::size_t chunks = 0;

private:
    bool threaded_;
};

void BM_GbToBig5(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(GbToBig5(GbText()));
    }
    // Bytes per iteration times iterations lets the report show a throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * GbText().size()));
}
BENCHMARK(BM_GbToBig5)->Unit(benchmark::kMillisecond);

void BM_Big5ToGb(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Big5ToGb(Big5Text()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Big5Text().size()));
}
BENCHMARK(BM_Big5ToGb)->Unit(benchmark::kMillisecond);

void BM_IsBig5Text(benchmark::State& state) {
    // Argument 0 runs detection on the GB text, 1 on the Big5 text.
    const std::string& text = state.range(0) == 0 ? GbText() : Big5Text();
    for (auto _ : state) {
        benchmark::DoNotOptimize(IsBig5Text(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetLabel(state.range(0) == 0 ? "GB text" : "Big5 text");
}
BENCHMARK(BM_IsBig5Text)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Clean, split, cut and reflow a 100 MB book inline.
void BM_PrepareText100MB(benchmark::State& state) {
    const std::string& book = HundredMegabyteBook();
    for (auto _ : state) {
        // A new preparation and target on each pass, so no state from one pass reaches the next.
        auto prep = std::make_shared<TextPreparation>();
        prep->SetReflow(true);
        CountingBook target(false);
        prep->PrepareText(true, book, target);
        benchmark::DoNotOptimize(target.appended);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * book.size()));
}
BENCHMARK(BM_PrepareText100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// From the start of a background preparation of a 100 MB book (reading position at the start)
// until its first chunk has been appended on the UI thread.
void BM_FirstChunkLatency100MB(benchmark::State& state) {
    for (auto _ : state) {
        // The copy is made before start is read, so only the span from Start to the first chunk is
        // timed and reported.
        std::string text = HundredMegabyteBook();
        auto prep = std::make_shared<TextPreparation>();
        prep->SetReflow(true);
        CountingBook target(true);
        ManualDispatcher ui;
        const auto start = std::chrono::steady_clock::now();
        TProcTextThread::Start(prep, true, target, std::move(text), ui);
        // Runs posted work on this thread until CountingBook has received its first chunk.
        ui.RunUntil([&] { return target.chunks > 0; });
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Stops the rest of the preparation and runs what was already posted while target and ui
        // still exist.
        prep->StopPreparation();
        ui.RunPending();
    }
}
BENCHMARK(BM_FirstChunkLatency100MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The same GB text turned into traditional characters by the opencc command (s2t, on the text's
// UTF-8 form), beside GbToBig5; reports both speeds on the GB text's size and their ratio.
void BM_OpenccComparison(benchmark::State& state) {
    const std::string& gb = GbText();
    // The UTF-8 file is written once, outside the loop; opencc then reads and writes files on each
    // pass.
    const std::string utf8 = CodePage::ForNumber(936)->ToUtf8(gb);
    const std::string dir = "/tmp/vellumar-bench-" + std::to_string(getpid());
    const std::string input = dir + "-in.txt";
    const std::string output = dir + "-out.txt";
    std::ofstream(input, std::ios::binary) << utf8;
    const std::string command = "opencc -c s2t.json -i " + input + " -o " + output;
    double openccSeconds = 0;
    double oursSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const int rc = std::system(command.c_str());
        // Each pass overwrites both times, so the counters come from the last pass.
        openccSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (rc != 0) {
            // A failed or missing command ends the loop with oursSeconds still zero, so no
            // counters are set below.
            state.SkipWithError("the opencc command failed or is not installed");
            break;
        }
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(GbToBig5(gb));
        oursSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::remove(input.c_str());
    std::remove(output.c_str());
    if (openccSeconds > 0 && oursSeconds > 0) {
        // For example, 16 MB converted in 0.5 s gives 32 MBps; a speedup above 1 means GbToBig5
        // was faster.
        const double megabytes = static_cast<double>(gb.size()) / kMegabyte;
        state.counters["opencc_MBps"] = megabytes / openccSeconds;
        state.counters["GbToBig5_MBps"] = megabytes / oursSeconds;
        state.counters["speedup"] = openccSeconds / oursSeconds;
    }
}
BENCHMARK(BM_OpenccComparison)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vellumar::bench

BENCHMARK_MAIN();
