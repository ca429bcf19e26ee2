// The reading window's speed goals on a 100 MB book once it is divided: a page turn and
// Ctrl+End, each with the paint that follows, within one frame (16 ms); find-next across the
// whole book under 200 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "LargeBook.h"
#include "app/ApplicationState.h"
#include "browser/LsFileListView25.h"
#include "platform/CodePage.h"
#include "reader/VMBook.h"
#include "reading/BookCommands.h"
#include "reading/FindDialog.h"
#include "reading/UnBook.h"

namespace vellumar {
namespace {

constexpr std::int64_t kBookBytes = 100LL * 1024 * 1024;
/// Appended after the generated text, so a search from the first screen crosses the book.
constexpr const char* kLastLine = "the needle at the very end of the book";

// What the reading window asks of the explorer, and nothing more.
class BenchExplorer final : public IExplorer {
public:
    void ExecuteCommand(int) override {}
    void RefreshCommandStates() override {
        if (reading != nullptr) {
            reading->RefreshOwnCommandStates();
        }
    }
    bool OpenPath(const std::string&, bool) override { return false; }
    bool LoadBook(TVMBook&, bool, bool) override { return false; }
    void SaveBookState() override {}
    void ShowFileStatus(StatusPanels&) override {}
    void ShowExplorer() override {}
    void MinimizeApplication() override {}
    void CloseProgram() override {}
    TLsFileListView25& FileList() override { return list; }
    std::string CurrentFile() const override { return "/books/large.txt"; }
    SessionFlags& Flags() override { return flags; }

    TLsFileListView25 list;
    SessionFlags flags;
    IReadingWindow* reading = nullptr;
};

std::vector<std::string> LargeBookLines() {
    std::string error;
    const tools::BookSample sample = tools::ReadBookSample(VELLUMAR_SAMPLE_BOOK, error);
    if (!error.empty()) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        std::exit(1);
    }
    std::vector<std::string> lines;
    tools::GenerateBook(sample, kBookBytes,
                        [&lines](std::string_view line) { lines.emplace_back(line); });
    lines.emplace_back(kLastLine);
    return lines;
}

// One reading window over the divided book, shared by the benchmarks.
struct ReadingSetup {
    ReadingSetup() {
        CodePage::SetRunning(936);
        state.general.bookmax = false;
        window = std::make_unique<TFmBook>(state, explorer);
        explorer.reading = window.get();
        window->resize(1920, 1080);
        window->show();
        TVMBook& book = window->Book();
        book.Book().SetThreaded(true);
        book.SetTitle("/books/large.txt");
        book.SetLayoutEnabled(true);
        QElapsedTimer clock;
        clock.start();
        book.SetLines(LargeBookLines());
        while (book.Book().Dividing() || book.Book().PageCount() == 0) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QApplication::processEvents();
        std::fprintf(stderr, "bench: %lld screens divided, %lld ms from the text set\n",
                     static_cast<long long>(book.Book().PageCount()),
                     static_cast<long long>(clock.elapsed()));
        book.RenderIfDirty();
    }

    ApplicationState state;
    BenchExplorer explorer;
    std::unique_ptr<TFmBook> window;
};

ReadingSetup& Setup() {
    static ReadingSetup setup;
    return setup;
}

void BM_PageDownAndPaint(benchmark::State& state) {
    ReadingSetup& setup = Setup();
    TVMBook& book = setup.window->Book();
    setup.window->HandleKey(Qt::Key_Home, Qt::ControlModifier);
    for (auto _ : state) {
        if (book.Book().CurPage() >= book.Book().PageCount()) {
            setup.window->HandleKey(Qt::Key_Home, Qt::ControlModifier);
        }
        setup.window->HandleKey(Qt::Key_PageDown, Qt::NoModifier);
        book.RenderIfDirty();
    }
    state.counters["screens"] = static_cast<double>(book.Book().PageCount());
}

void BM_CtrlEndAndPaint(benchmark::State& state) {
    ReadingSetup& setup = Setup();
    TVMBook& book = setup.window->Book();
    for (auto _ : state) {
        setup.window->HandleKey(Qt::Key_Home, Qt::ControlModifier);
        state.PauseTiming();
        book.RenderIfDirty();
        state.ResumeTiming();
        setup.window->HandleKey(Qt::Key_End, Qt::ControlModifier);
        book.RenderIfDirty();
    }
}

// From the first screen to a hit on the last line: the whole book is searched.
void BM_FindNextAcrossTheBook(benchmark::State& state) {
    ReadingSetup& setup = Setup();
    TFmBook& window = *setup.window;
    window.MenuItemClick(kCmdFind);
    FindDialog& finder = *window.Finder();
    finder.SetFindText(QStringLiteral("needle at the very end"));
    for (auto _ : state) {
        state.PauseTiming();
        finder.reject();  // the next search starts at the visible screen
        window.HandleKey(Qt::Key_Home, Qt::ControlModifier);
        state.ResumeTiming();
        finder.RequestFindNext();
    }
    if (window.Book().Book().CurPage() != window.Book().Book().PageCount()) {
        state.SkipWithError("the needle was not found on the last screen");
    }
}

BENCHMARK(BM_PageDownAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CtrlEndAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextAcrossTheBook)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vellumar
