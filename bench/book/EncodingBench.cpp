// Speed of books in other encodings: division of a UTF-8 book, detection, UTF-16 to UTF-8, and
// the first screen of a UTF-16 book read from its bytes. The books are the generated GBK novel
// turned into UTF-8 and UTF-16 by iconv, about 100 MB each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BenchBook.h"
#include "book/BookLines.h"
#include "book/CodePointWidths.h"
#include "platform/BookEncoding.h"
#include "platform/CodePage.h"
#include "textconv/BookDecoding.h"
#include "textconv/EncodingDetection.h"

namespace vellumar::bench {
namespace {

// GBK bytes that become about 100 MB of UTF-8 (Chinese grows by half).
constexpr std::int64_t kGbkBytes = 100 * kMegabyte * 2 / 3;

// The generated book's text in UTF-8, every line ending in CR LF.
const std::string& Utf8Text() {
    static const std::string text = [] {
        BenchBook gbk(kGbkBytes);
        return CodePage::ForNumber(936)->ToUtf8(gbk.lines.Text());
    }();
    return text;
}

const std::string& Utf16File() {
    static const std::string file = EncodeBook(Utf8Text(), BookEncoding::Utf16Le);
    return file;
}

std::array<int, 256> Widths() {
    std::array<int, 256> widths;
    widths.fill(8);
    return widths;
}

std::shared_ptr<CodePointWidths> NarrowWidths() {
    return std::make_shared<CodePointWidths>([](std::string_view) { return 8; });
}

struct Utf8Book {
    explicit Utf8Book(bool load = true) {
        if (load) {
            lines.AssignSilently(SplitTextLines(Utf8Text()));
        }
        book.SetSourceLines(&lines);
        book.SetEncoding(CodePage::Utf8());
        book.SetWidths(Widths(), 16, NarrowWidths());
        book.SetThreaded(false);
    }
    BenchOwner owner;
    ManualDispatcher dispatcher;
    BookLines lines;
    TBookText book{owner, dispatcher};
};

void BM_DivideUtf8Book(benchmark::State& state) {
    static Utf8Book bench;
    bench.book.SetGeometry(kColumnWidth, kScreenLines);
    for (auto _ : state) {
        bench.book.StartDivision();
    }
    state.SetBytesProcessed(state.iterations() * bench.lines.TextSize());
    state.counters["book_MB"] = static_cast<double>(bench.lines.TextSize()) / kMegabyte;
    state.counters["screens"] = static_cast<double>(bench.book.PageCount());
}
BENCHMARK(BM_DivideUtf8Book)->Unit(benchmark::kMillisecond);

// Detection of a 100 MB book held in memory, in each of the forms that take the longest path.
void BM_DetectEncoding(benchmark::State& state) {
    static const std::string gbk = CodePage::ForNumber(936)->FromUtf8(Utf8Text());
    static const std::string ascii(static_cast<std::size_t>(100 * kMegabyte), 'a');
    const std::string* texts[] = {&Utf8Text(), &gbk, &Utf16File(), &ascii};
    const std::string& text = *texts[state.range(0)];
    BookEncoding found = BookEncoding::Gbk;
    for (auto _ : state) {
        found = DetectEncoding(text, *CodePage::ForNumber(936));
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(BookEncodingName(found));
    state.counters["file_MB"] = static_cast<double>(text.size()) / kMegabyte;
}
BENCHMARK(BM_DetectEncoding)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_Utf16ToUtf8(benchmark::State& state) {
    const std::string& file = Utf16File();
    for (auto _ : state) {
        std::string text = DecodeBook(file, BookEncoding::Utf16Le);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_Utf16ToUtf8)->Unit(benchmark::kMillisecond);

// From the file's bytes to the first screen laid out, as the reader loads a book: the first MiB
// is read, its form found, its first piece decoded and split, and a reset divides the first
// screen while the rest would still be read on.
void BM_FirstScreenOfUtf16Book(benchmark::State& state) {
    const std::string& file = Utf16File();
    constexpr std::size_t kHead = std::size_t{1} << 20;
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<Utf8Book>(false);
        state.ResumeTiming();
        std::size_t at = kHead;
        BookTextStream stream(
            file.substr(0, kHead),
            [&file, &at](char* into, std::size_t most) {
                const std::size_t got = std::min(most, file.size() - at);
                file.copy(into, got, at);
                at += got;
                return got;
            },
            std::nullopt, *CodePage::ForNumber(936));
        std::string piece;
        stream.Next(piece);
        bench->lines.AssignSilently(SplitTextLines(piece));
        bench->book.SetEncoding(stream.Page());
        bench->book.SetThreaded(true);
        bench->book.SetGeometry(kColumnWidth, kScreenLines);
        bench->book.Reset();
        benchmark::DoNotOptimize(bench->book.DisplayLines().data());
        state.PauseTiming();
        bench->book.StopDivision();
        bench.reset();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(file.size()) / kMegabyte;
}
BENCHMARK(BM_FirstScreenOfUtf16Book)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vellumar::bench

BENCHMARK_MAIN();
