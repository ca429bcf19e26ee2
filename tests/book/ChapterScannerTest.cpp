/*
 * Exercises the background chapter scan. ChapterScanner runs rules over a BookLines and posts
 * found chapters in batches, with a finished flag, to a ManualDispatcher. The test drains that
 * dispatcher by hand, so no callback runs until RunUntil or RunPending does. BookContents wraps a
 * scanner and a ChapterList: it restarts on Rescan, continues on LinesAppended and stops on Clear.
 * ChapterList answers which chapter holds a reading offset; offsets start at 1 and count each
 * line's bytes plus two.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/BookContents.h"
#include "book/BookLines.h"
#include "book/ChapterList.h"
#include "book/ChapterScanner.h"
#include "platform/ManualDispatcher.h"

namespace vellumar {
namespace {

// Built-in rules for a UTF-8 book with no reader's rule; the build error is not checked here.
std::shared_ptr<const ChapterRules> Rules() {
    return ChapterRules::Build(Utf8HeadingEncoding()).rules;
}

// `chapters` chapters of `linesPerChapter` lines each, the first line of each its heading.
std::vector<std::string> Book(int chapters, int linesPerChapter, int firstNumber = 1) {
    std::vector<std::string> lines;
    for (int c = 0; c < chapters; ++c) {
        lines.push_back("Chapter " + std::to_string(firstNumber + c));
        for (int i = 1; i < linesPerChapter; ++i) {
            lines.emplace_back("It was a long day and nothing happened.");
        }
    }
    return lines;
}

// Joins a scanner to a manual dispatcher. Each delivery appends its batch to list, counts the
// batch and counts a finish when the flag is set, so list holds everything posted so far in
// arrival order.
struct ScanRig {
    ManualDispatcher ui;
    BookLines lines;
    ChapterList list;
    int finishes = 0;
    int batches = 0;
    ChapterScanner scanner{ui, [this](std::vector<Chapter> found, bool finished) {
                               ++batches;
                               list.Append(found);
                               finishes += finished ? 1 : 0;
                           }};

    // Runs posted tasks until count finished deliveries have arrived, and returns RunUntil's
    // result for the caller to assert on.
    bool WaitFinished(int count = 1) {
        return ui.RunUntil([&] { return finishes >= count; });
    }
};

TEST(ChapterScanner, DeliversEveryHeadingInOrderAndInBatches) {
    ScanRig rig;
    rig.lines.AssignSilently(Book(300, 100));
    rig.scanner.Start(rig.lines, Rules());
    ASSERT_TRUE(rig.WaitFinished());
    // Drains anything still queued after the finishing delivery.
    rig.ui.RunPending();
    ASSERT_EQ(rig.list.Size(), 300u);
    EXPECT_GT(rig.batches, 1) << "a long book fills the contents progressively";
    EXPECT_EQ(rig.list.Chapters()[0], (Chapter{1, "Chapter 1"}));
    const std::int64_t chapterBytes = 11 + 99 * (39 + 2);
    EXPECT_EQ(rig.list.Chapters()[1].offset, 1 + chapterBytes);
    EXPECT_EQ(rig.list.Chapters()[299].title, "Chapter 300");
    EXPECT_FALSE(rig.scanner.Running());
}

TEST(ChapterScanner, ResumesOverLinesAppendedWhileTheBookLoads) {
    ScanRig rig;
    rig.lines.AssignSilently(Book(3, 10));
    rig.scanner.Start(rig.lines, Rules());
    ASSERT_TRUE(rig.WaitFinished(1));
    rig.lines.AppendSilently(Book(2, 10, 4));
    // Resume picks up at the appended lines: the list ends with 5 chapters, so the first three are
    // not delivered again.
    rig.scanner.Resume();
    ASSERT_TRUE(rig.WaitFinished(2));
    rig.ui.RunPending();
    ASSERT_EQ(rig.list.Size(), 5u);
    EXPECT_EQ(rig.list.Chapters()[3].title, "Chapter 4");
    // Three chapters of 11 + 9*41 = 380 bytes each put Chapter 4 at 1 + 1140 = 1141.
    EXPECT_EQ(rig.list.Chapters()[3].offset, 1 + 3 * (11 + 9 * 41));
}

TEST(ChapterScanner, NothingArrivesFromAScanThatWasStoppedOrRestarted) {
    ScanRig rig;
    rig.lines.AssignSilently(Book(400, 50));
    rig.scanner.Start(rig.lines, Rules());
    // Stop right after Start: any batch already posted must be ignored when the queue runs.
    rig.scanner.Stop();
    rig.ui.RunPending();
    EXPECT_TRUE(rig.list.Empty());

    BookLines other;
    other.AssignSilently(Book(2, 5, 7));
    rig.scanner.Start(rig.lines, Rules());
    // The second Start replaces the first, so only the other book's two chapters, numbered from 7,
    // arrive.
    rig.scanner.Start(other, Rules());
    ASSERT_TRUE(rig.WaitFinished());
    rig.ui.RunPending();
    ASSERT_EQ(rig.list.Size(), 2u);
    EXPECT_EQ(rig.list.Chapters()[0].title, "Chapter 7");
}

TEST(ChapterScanner, DeliveriesQueuedForADestroyedScannerAreDropped) {
    ManualDispatcher ui;
    BookLines lines;
    lines.AssignSilently(Book(2, 2));
    int delivered = 0;
    {
        ChapterScanner scanner(ui, [&](std::vector<Chapter>, bool) { ++delivered; });
        scanner.Start(lines, Rules());
        // Waits for the background work to end so its deliveries are already queued when the
        // scanner is destroyed. Running them afterwards must reach no callback.
        while (scanner.Running()) {
            std::this_thread::yield();
        }
    }
    ui.RunPending();
    EXPECT_EQ(delivered, 0);
}

TEST(BookContents, FillsWhileTheBookLoadsAndEmptiesForTheNextBook) {
    ManualDispatcher ui;
    int changes = 0;
    BookContents contents(ui, [&] { ++changes; });
    BookLines lines;
    lines.AssignSilently(Book(2, 3));
    contents.SetRules(Rules());
    // Rescan starts scanning at once, so Scanning is true before any task runs.
    contents.Rescan(lines);
    EXPECT_TRUE(contents.Scanning());
    ASSERT_TRUE(ui.RunUntil([&] { return !contents.Scanning(); }));
    EXPECT_EQ(contents.Chapters().Size(), 2u);

    lines.AppendSilently(Book(1, 3, 3));
    contents.LinesAppended();
    EXPECT_TRUE(contents.Scanning());
    ASSERT_TRUE(ui.RunUntil([&] { return !contents.Scanning(); }));
    // The offset at the very end of the text falls inside the appended chapter.
    EXPECT_EQ(contents.Chapters().TitleAt(lines.TextSize()), "Chapter 3");

    const int before = changes;
    BookLines next;
    next.AssignSilently({"no headings here"});
    // Rescan with another book empties the list at once and reports the change before its scan
    // runs.
    contents.Rescan(next);
    EXPECT_TRUE(contents.Chapters().Empty());
    EXPECT_GT(changes, before) << "the panel hears that the list was emptied";
    ASSERT_TRUE(ui.RunUntil([&] { return !contents.Scanning(); }));
    EXPECT_TRUE(contents.Chapters().Empty());

    contents.Clear();
    contents.LinesAppended();
    EXPECT_FALSE(contents.Scanning()) << "nothing to go on with after the book was closed";
}

TEST(ChapterList, CurrentPreviousAndNextChapterOfAReadingPosition) {
    ChapterList list;
    list.Append({{100, "One"}, {500, "Two"}});
    // Only starts beyond the last kept one are taken, so "Dup" at the same 900 and "Late" at 50
    // are left out.
    list.Append({{900, "Three"}, {900, "Dup"}, {50, "Late"}});
    ASSERT_EQ(list.Size(), 3u);

    struct Case {
        std::int64_t offset;
        std::optional<std::size_t> index;
        const char* title;
        std::optional<std::int64_t> previous;
        std::optional<std::int64_t> next;
    };
    // An offset before the first start belongs to no chapter, has an empty title and only a next
    // start. 499 is still in "One", and past the last start there is no next.
    const Case cases[] = {
        {1, std::nullopt, "", std::nullopt, 100}, {100, 0, "One", std::nullopt, 500},
        {499, 0, "One", std::nullopt, 500},       {500, 1, "Two", 100, 900},
        {5000, 2, "Three", 500, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.IndexAt(c.offset), c.index) << c.offset;
        EXPECT_EQ(list.TitleAt(c.offset), c.title) << c.offset;
        EXPECT_EQ(list.PreviousStart(c.offset), c.previous) << c.offset;
        EXPECT_EQ(list.NextStart(c.offset), c.next) << c.offset;
    }
    list.Clear();
    EXPECT_EQ(list.NextStart(1), std::nullopt);
}

}  // namespace
}  // namespace vellumar
