// Speed of the book engine on a generated GBK book: full division, the first screen after a
// reset (at the start and 90 % in) and the search for a pattern the book lacks.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchBook.h"

namespace vellumar::bench {
namespace {

BenchBook& BookOf(std::int64_t megabytes) {
    static std::unique_ptr<BenchBook> small;
    static std::unique_ptr<BenchBook> large;
    std::unique_ptr<BenchBook>& slot = megabytes <= 1 ? small : large;
    if (!slot) {
        slot = std::make_unique<BenchBook>(megabytes * kMegabyte);
    }
    return *slot;
}

void SetBookCounters(benchmark::State& state, const BenchBook& bench) {
    state.counters["book_MB"] = static_cast<double>(bench.Size()) / kMegabyte;
    state.counters["screens"] = static_cast<double>(bench.book.PageCount());
}

// One pass of the divider over the whole book on this thread.
void BM_DivideWholeBook(benchmark::State& state) {
    BenchBook& bench = BookOf(state.range(0));
    bench.book.SetThreaded(false);
    bench.book.SetGeometry(kColumnWidth, kScreenLines);
    for (auto _ : state) {
        bench.book.StartDivision();
    }
    state.SetBytesProcessed(state.iterations() * bench.Size());
    SetBookCounters(state, bench);
}
// The rate is per second of this thread's processor time: one core's speed, whatever else runs.
BENCHMARK(BM_DivideWholeBook)->Arg(100)->Unit(benchmark::kMillisecond);

// A reset of a threaded book until its division has ended; the words are counted on the way.
void BM_ThreadedResetUntilDivided(benchmark::State& state) {
    BenchBook& bench = BookOf(state.range(0));
    bench.book.SetThreaded(true);
    bench.book.SetGeometry(kColumnWidth, kScreenLines);
    bench.FinishDivision();
    bench.book.SetStartOffset(1);
    for (auto _ : state) {
        bench.book.Reset();
        bench.FinishDivision();
    }
    state.SetBytesProcessed(state.iterations() * bench.Size());
    SetBookCounters(state, bench);
}
BENCHMARK(BM_ThreadedResetUntilDivided)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// From a reset to the laid-out screen at `percent` of the book, the division running behind.
void FirstScreenAfterReset(benchmark::State& state, std::int64_t percent) {
    BenchBook& bench = BookOf(state.range(0));
    bench.book.SetThreaded(true);
    bench.book.SetGeometry(kColumnWidth, kScreenLines);
    bench.FinishDivision();
    bench.book.SetStartOffset(1 + bench.Size() * percent / 100);
    for (auto _ : state) {
        bench.book.Reset();
        state.PauseTiming();
        if (bench.book.DisplayLines().empty()) {
            state.SkipWithError("no screen laid out");
        }
        bench.book.StopDivision();
        bench.dispatcher.RunPending();
        state.ResumeTiming();
    }
    bench.book.SetStartOffset(1);
    state.counters["book_MB"] = static_cast<double>(bench.Size()) / kMegabyte;
}

void BM_ResetToFirstScreen(benchmark::State& state) {
    FirstScreenAfterReset(state, 0);
}
BENCHMARK(BM_ResetToFirstScreen)
    ->Arg(1)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_ResetToScreenNinetyPercentIn(benchmark::State& state) {
    FirstScreenAfterReset(state, 90);
}
BENCHMARK(BM_ResetToScreenNinetyPercentIn)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// A search that walks the whole book without a hit.
void BM_FindAbsentPattern(benchmark::State& state) {
    BenchBook& bench = BookOf(state.range(0));
    bench.DivideInline();
    // "Vellum" followed by the GBK characters of "not found": present in no sample line.
    const std::string pattern = "Vellum\xB2\xBB\xD4\xDA";
    for (auto _ : state) {
        if (bench.book.Find(pattern, false)) {
            state.SkipWithError("the pattern was found");
        }
    }
    state.SetBytesProcessed(state.iterations() * bench.Size());
    SetBookCounters(state, bench);
}
BENCHMARK(BM_FindAbsentPattern)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vellumar::bench

BENCHMARK_MAIN();
