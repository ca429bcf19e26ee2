// Rendering one full screen of the reading book: a 1920 x 1080 two-page spread of Chinese text,
// with and without smoothing. The goal is under 16 ms with smoothing and under 5 ms without.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "reader/VMBook.h"

namespace vellumar {
namespace {

// Paragraphs of common GBK characters (rows 0xB0..0xD7), a different one at every step, so the
// screen is dense and holds many distinct glyphs, as a page of a novel does.
std::vector<std::string> ChineseBook(int paragraphs, int charactersEach) {
    std::vector<std::string> lines;
    std::uint32_t seed = 12345;
    for (int p = 0; p < paragraphs; ++p) {
        std::string line = "\xA1\xA1\xA1\xA1";  // two full-width spaces open a paragraph
        for (int c = 0; c < charactersEach; ++c) {
            seed = seed * 1103515245u + 12345u;
            const auto lead = static_cast<char>(0xB0 + (seed >> 16) % 0x28);
            const auto trail = static_cast<char>(0xA1 + (seed >> 8) % 0x5E);
            line += lead;
            line += trail;
        }
        line += "\xA1\xA3";  // 。
        lines.push_back(line);
    }
    return lines;
}

struct ReadingScreen {
    explicit ReadingScreen(bool smooth) {
        CodePage::SetRunning(936);
        ApplyVMBook2Design(book);
        book.SetFontSmooth(smooth);
        book.resize(1920, 1080);
        book.UpdateGeometry();
        book.SetLayoutEnabled(true);
        book.SetLines(ChineseBook(400, 120));
        book.TurnPage(2, PageMove::Absolute);
        book.RenderIfDirty();  // the first render fills the glyph cache
    }
    TVMBook book;
};

void RenderScreen(benchmark::State& state, bool smooth) {
    ReadingScreen screen(smooth);
    for (auto _ : state) {
        screen.book.Redraw();
        screen.book.RenderIfDirty();
        benchmark::DoNotOptimize(screen.book.Picture().ScanLine(540));
    }
    state.counters["lines"] = static_cast<double>(screen.book.Book().DisplayLines().size());
}

void BM_RenderTwoPagesSmoothed(benchmark::State& state) {
    RenderScreen(state, true);
}
void BM_RenderTwoPagesPlain(benchmark::State& state) {
    RenderScreen(state, false);
}

// Turning pages: each render meets new characters until the cache holds the book's glyphs.
void BM_TurnAndRenderSmoothed(benchmark::State& state) {
    ReadingScreen screen(true);
    std::int64_t page = 1;
    for (auto _ : state) {
        page = page % screen.book.Book().PageCount() + 1;
        screen.book.TurnPage(page, PageMove::Absolute);
        screen.book.RenderIfDirty();
    }
}

BENCHMARK(BM_RenderTwoPagesSmoothed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderTwoPagesPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnAndRenderSmoothed)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vellumar
