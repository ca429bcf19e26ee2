#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "BookTextFixture.h"

namespace vellumar {
namespace {

using testing::BookRig;

const std::string kZhong = "\xD6\xD0";

// Enough text for a few thousand screens, mixing Chinese and English words.
std::vector<std::string> LongBook(int lineCount) {
    std::vector<std::string> lines;
    for (int i = 0; i < lineCount; ++i) {
        std::string line = "chapter " + std::to_string(i) + " ";
        for (int j = 0; j < i % 7; ++j) {
            line += kZhong + kZhong + "word ";
        }
        lines.push_back(i % 11 == 0 ? std::string() : line);
    }
    return lines;
}

std::vector<std::int64_t> PageTableOf(const TBookText& book) {
    std::vector<std::int64_t> starts;
    for (std::int64_t page = 1; page <= book.PageCount() + 1; ++page) {
        starts.push_back(book.PageStarts(page));
    }
    return starts;
}

TEST(ThreadedDivision, MatchesTheInlineDivisionAndNotifiesOnTheUiThread) {
    const std::vector<std::string> lines = LongBook(6000);
    BookRig inlineRig;
    inlineRig.Load(lines, 30, 3);
    ASSERT_GT(inlineRig.book.PageCount(), 2000);

    BookRig rig;
    rig.book.SetThreaded(true);
    rig.Load(lines, 30, 3);
    EXPECT_FALSE(rig.book.DisplayLines().empty()) << "the first screen is laid out at once";
    EXPECT_EQ(rig.owner.divPages, 0) << "the notice waits for the UI thread";
    ASSERT_TRUE(rig.dispatcher.RunUntil([&] { return !rig.book.Dividing(); }));
    rig.dispatcher.RunPending();
    EXPECT_GE(rig.owner.divPages, 1);

    EXPECT_EQ(PageTableOf(rig.book), PageTableOf(inlineRig.book));
    EXPECT_EQ(rig.book.WordCount(), inlineRig.book.WordCount());
    ASSERT_EQ(rig.book.GotoPage(0, false, PageMove::FromEnd), 0);
    EXPECT_EQ(rig.JoinedDisplayLines(), rig.ScreenBytes());
}

TEST(ThreadedDivision, ShowsAScreenFarIntoTheBookWhileDividing) {
    BookRig rig;
    rig.book.SetThreaded(true);
    rig.lines.AssignSilently(LongBook(20000));
    const std::int64_t target = rig.lines.TextSize() * 9 / 10;
    rig.book.SetStartOffset(target);
    rig.book.SetGeometry(30, 3);
    rig.book.Reset();
    std::int64_t page = rig.book.CurPage();
    EXPECT_LE(rig.book.PageStarts(page), target);
    EXPECT_GT(rig.book.PageStarts(page + 1), target);
    EXPECT_EQ(rig.JoinedDisplayLines(), rig.ScreenBytes());
}

TEST(ThreadedDivision, DestroyingTheModelStopsItAndDropsTheNotice) {
    testing::RecordingOwner owner;
    ManualDispatcher dispatcher;
    BookLines lines;
    lines.AssignSilently(LongBook(20000));
    auto book = std::make_unique<TBookText>(owner, dispatcher);
    book->SetSourceLines(&lines);
    book->SetWidths(testing::UnitWidths(), 2);
    book->SetThreaded(true);
    book->SetGeometry(10, 2);
    EXPECT_TRUE(book->Dividing());
    book.reset();
    EXPECT_GE(dispatcher.RunPending(), 1u) << "the division's end was posted";
    EXPECT_EQ(owner.divPages, 0) << "but not delivered to a model that is gone";
}

TEST(ThreadedDivision, WaitsForLinesWhileTheBookIsLoading) {
    BookRig rig;
    rig.book.SetThreaded(true);
    rig.owner.loading = true;
    std::vector<std::string> lines = LongBook(3000);
    rig.lines.AssignSilently({lines.begin(), lines.begin() + 100});
    rig.book.SetGeometry(30, 3);
    rig.book.Reset();

    std::thread loader([&] {
        for (std::size_t first = 100; first < lines.size(); first += 500) {
            std::size_t last = std::min(first + 500, lines.size());
            rig.lines.AppendSilently(
                std::vector<std::string>(lines.begin() + first, lines.begin() + last));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        rig.owner.loading = false;
        rig.book.LoadingEnded();  // as the component does when its loading flag is cleared
    });
    // The division that SetGeometry started and Reset stopped posts its end too: wait for the
    // running one rather than for the first notice.
    ASSERT_TRUE(rig.dispatcher.RunUntil([&] { return !rig.book.Dividing(); }));
    loader.join();
    rig.dispatcher.RunPending();
    EXPECT_GE(rig.owner.divPages, 1);

    BookRig inlineRig;
    inlineRig.Load(lines, 30, 3);
    EXPECT_EQ(PageTableOf(rig.book), PageTableOf(inlineRig.book));
}

// The loader hands its lines over on the UI thread. When the reading position lies where the
// divider is waiting for more lines, laying out the screen must not wait for the divider: the
// lines it waits for cannot come while the UI thread waits.
TEST(ThreadedDivision, LayoutDoesNotWaitForADividerThatWaitsForLines) {
    BookRig rig;
    rig.book.SetThreaded(true);
    rig.owner.loading = true;
    const std::vector<std::string> lines = LongBook(3000);
    rig.lines.AssignSilently({lines.begin(), lines.begin() + 100});
    const std::int64_t lastLoadedLine = rig.lines.TextSize() - (rig.lines.Line(99).size() + 2) + 1;
    rig.book.SetStartOffset(lastLoadedLine);
    rig.book.SetGeometry(30, 3);
    const auto before = std::chrono::steady_clock::now();
    rig.book.Reset();
    // Not a speed figure: a stalled layout gives up only after its 10-second bound.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5))
        << "the layout waited for a divider that waits for lines";
    EXPECT_TRUE(rig.book.Dividing());
    EXPECT_FALSE(rig.book.DisplayLines().empty());
    const std::string shown = rig.JoinedDisplayLines();
    const auto shownFrom = static_cast<std::size_t>(rig.book.PageStarts(rig.book.CurPage()) - 1);
    EXPECT_EQ(shown, rig.lines.Text().substr(shownFrom, shown.size()));

    rig.lines.AppendSilently(std::vector<std::string>(lines.begin() + 100, lines.end()));
    rig.owner.loading = false;
    rig.book.LoadingEnded();
    ASSERT_TRUE(rig.dispatcher.RunUntil([&] { return !rig.book.Dividing(); }));
    rig.book.LayoutPage();
    BookRig inlineRig;
    inlineRig.Load(lines, 30, 3);
    EXPECT_EQ(PageTableOf(rig.book), PageTableOf(inlineRig.book));
    EXPECT_LE(rig.book.PageStarts(rig.book.CurPage()), lastLoadedLine);
    EXPECT_GT(rig.book.PageStarts(rig.book.CurPage() + 1), lastLoadedLine);
}

// The window shows a page total only from a complete division: one that ran to the end of the
// book with all its lines in.
TEST(ThreadedDivision, OnlyADivisionOfTheWholeLoadedBookIsComplete) {
    const std::vector<std::string> lines = LongBook(3000);
    BookRig rig;
    rig.book.SetThreaded(true);
    rig.owner.loading = true;
    rig.lines.AssignSilently({lines.begin(), lines.begin() + 100});
    rig.book.SetGeometry(30, 3);
    rig.book.Reset();
    EXPECT_FALSE(rig.book.DivisionComplete()) << "still dividing";
    rig.book.StopDivision();  // as a new size does before it divides again
    rig.dispatcher.RunPending();
    EXPECT_GT(rig.book.PageCount(), 0);
    EXPECT_FALSE(rig.book.DivisionComplete()) << "stopped part of the way";

    rig.lines.AppendSilently(std::vector<std::string>(lines.begin() + 100, lines.end()));
    rig.owner.loading = false;
    rig.book.Reset();
    ASSERT_TRUE(rig.dispatcher.RunUntil([&] { return !rig.book.Dividing(); }));
    EXPECT_TRUE(rig.book.DivisionComplete());
    rig.book.StopDivision();
    EXPECT_FALSE(rig.book.DivisionComplete()) << "a change of the text or the size follows";
}

TEST(ThreadedDivision, ResizeAndResetRestartIt) {
    BookRig rig;
    rig.book.SetThreaded(true);
    rig.Load(LongBook(20000), 30, 3);
    rig.book.SetGeometry(25, 4);
    rig.lines.AssignSilently(LongBook(500));
    rig.book.Reset();
    ASSERT_TRUE(rig.dispatcher.RunUntil([&] { return !rig.book.Dividing(); }));

    BookRig inlineRig;
    inlineRig.Load(LongBook(500), 25, 4);
    EXPECT_EQ(PageTableOf(rig.book), PageTableOf(inlineRig.book));
}

}  // namespace
}  // namespace vellumar
