// Peak memory of a process that holds a divided book: its own program, so that no other
// benchmark's allocations count. The counter peak_per_book_byte is VmHWM over the book's size.
#include <benchmark/benchmark.h>

#include "BenchBook.h"

namespace vellumar::bench {
namespace {

void PeakMemoryOfADividedBook(benchmark::State& state, BookKind kind) {
    ResetPeakResident();
    BenchBook bench(state.range(0) * kMegabyte, kind);
    bench.book.SetThreaded(true);
    for (auto _ : state) {
        bench.book.SetGeometry(kColumnWidth, kScreenLines);
        bench.book.Reset();
        bench.FinishDivision();
    }
    const auto peak = static_cast<double>(PeakResidentBytes());
    state.counters["book_MB"] = static_cast<double>(bench.Size()) / kMegabyte;
    state.counters["peak_MB"] = peak / kMegabyte;
    state.counters["peak_per_book_byte"] = peak / static_cast<double>(bench.Size());
    state.counters["screens"] = static_cast<double>(bench.book.PageCount());
}

// A novel of mixed paragraphs, most of them long lines.
void BM_PeakMemoryOfADividedBook(benchmark::State& state) {
    PeakMemoryOfADividedBook(state, BookKind::Novel);
}
BENCHMARK(BM_PeakMemoryOfADividedBook)
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Poems of one short verse a line: the storage's cost per line dominates.
void BM_PeakMemoryOfADividedPoetryBook(benchmark::State& state) {
    PeakMemoryOfADividedBook(state, BookKind::Poetry);
}
BENCHMARK(BM_PeakMemoryOfADividedPoetryBook)
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace vellumar::bench

BENCHMARK_MAIN();
