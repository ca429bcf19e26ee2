/*
 * Times chapter detection over one shared 100 MB generated GBK book, once as a single text scan
 * and once as the chunked background scan whose batches come back through the book's dispatcher.
 * The text scan runs with the built-in heading rules alone and with a reader rule added. The
 * background scan records the whole run and when its first chapters arrived.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "BenchBook.h"
#include "book/ChapterList.h"
#include "book/ChapterRules.h"
#include "book/ChapterScanner.h"
#include "platform/CodePage.h"

namespace vellumar::bench {
namespace {

// Rules for code page 936 headings; an empty userRule leaves only the built-in rules.
std::shared_ptr<const ChapterRules> GbkRules(const std::string& userRule = {}) {
    return ChapterRules::Build(HeadingEncodingOf(*CodePage::ForNumber(936)), userRule).rules;
}

// Built on the first call and shared by both benchmarks, so its generation is not timed.
BenchBook& HundredMegabyteBook() {
    static BenchBook book(100 * kMegabyte);
    return book;
}

// The whole book text as a file holds it, scanned as `vellumar-tool chapters` does.
void BM_ScanText100MB(benchmark::State& state) {
    const std::string text = HundredMegabyteBook().lines.Text();
    // Argument 1 adds a rule matching a whole line wrapped in 【 】.
    const auto rules = GbkRules(state.range(0) == 0 ? "" : "^【.+】$");
    std::size_t chapters = 0;
    for (auto _ : state) {
        // Cleared each pass so the counter reports one scan's chapters.
        chapters = 0;
        rules->ScanText(text, 1, [&](const Chapter&) { ++chapters; });
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["chapters"] = static_cast<double>(chapters);
    state.SetLabel(state.range(0) == 0 ? "built-in rules" : "with a rule of the reader's own");
}
BENCHMARK(BM_ScanText100MB)
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The background scan of an open book's lines, from its start to its last batch on the UI
// thread; `first_batch_ms` is how long the contents panel waits for its first chapters.
void BM_BackgroundScan100MB(benchmark::State& state) {
    BenchBook& book = HundredMegabyteBook();
    const auto rules = GbkRules();
    double firstBatchMs = 0;
    std::size_t chapters = 0;
    for (auto _ : state) {
        ChapterList list;
        bool finished = false;
        std::chrono::steady_clock::time_point firstBatch;
        ChapterScanner scanner(book.dispatcher, [&](std::vector<Chapter> found, bool last) {
            // Only the first non-empty batch stamps the time, while the list is still empty.
            if (list.Empty() && !found.empty()) {
                firstBatch = std::chrono::steady_clock::now();
            }
            list.Append(found);
            finished = last;
        });
        const auto start = std::chrono::steady_clock::now();
        scanner.Start(book.lines, rules);
        book.dispatcher.RunUntil([&] { return finished; }, 60000);
        const auto end = std::chrono::steady_clock::now();
        // Manual timing: the iteration counts from Start until the last batch has been delivered.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        firstBatchMs = std::chrono::duration<double, std::milli>(firstBatch - start).count();
        chapters = list.Size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * book.Size()));
    state.counters["first_batch_ms"] = firstBatchMs;
    state.counters["chapters"] = static_cast<double>(chapters);
}
BENCHMARK(BM_BackgroundScan100MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vellumar::bench

BENCHMARK_MAIN();
