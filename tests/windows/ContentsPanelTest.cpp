/*
 * Tests the contents panel, the chapter title on the status panels, and ReadingContents, which
 * ties a book widget, a contents panel, the status panels and a scan dispatcher together. The
 * fixture shows an 800 by 600 book with layout enabled. Chapter scans are delivered through a
 * ManualDispatcher, so the tests must pump both Qt events and pending scan work, which RunUntil
 * does. The checks cover the panel filling as chapters arrive, highlighting without raising
 * chapterChosen, choosing only valid rows, and the status title following chapter moves, page
 * turns and a change of book.
 */
#include "windows/ContentsPanel.h"

#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <functional>
#include <string>

#include "book/ChapterList.h"
#include "platform/ManualDispatcher.h"
#include "reader/VMBook.h"
#include "windows/ReadingContents.h"
#include "windows/StatusPanels.h"

namespace vellumar {
namespace {

TEST(ContentsPanel, FillsAsChaptersArriveAndGoesWhereTheReaderChooses) {
    ContentsPanel panel;
    ChapterList chapters;
    chapters.Append({{1, "序章"}, {120, "第一章 入山"}});
    panel.ShowChapters(chapters);
    // ShowChapters is called again with the grown list; the count of 3 shows that the first two
    // rows are not added twice.
    chapters.Append({{900, "第二章 归来"}});
    panel.ShowChapters(chapters);
    ASSERT_EQ(panel.Count(), 3);
    EXPECT_EQ(panel.TitleAt(2), QString::fromUtf8("第二章 归来"));

    std::vector<qint64> chosen;
    QObject::connect(&panel, &ContentsPanel::chapterChosen,
                     [&](qint64 offset) { chosen.push_back(offset); });
    // Offset 500 lies between chapter starts 120 and 900, so IndexAt gives index 1 and row 1 is
    // highlighted.
    panel.SetCurrent(chapters.IndexAt(500));
    EXPECT_EQ(panel.CurrentRow(), 1);
    EXPECT_TRUE(chosen.empty()) << "highlighting is not a choice";
    panel.Choose(2);
    // Row 7 does not exist, so only the 900 from row 2 is recorded.
    panel.Choose(7);
    EXPECT_EQ(chosen, (std::vector<qint64>{900}));

    panel.SetCurrent(std::nullopt);
    EXPECT_EQ(panel.CurrentRow(), -1);

    ChapterList next;  // another book
    next.Append({{5, "Chapter 1"}});
    // A different list replaces the rows rather than adding to them, which leaves one row.
    panel.ShowChapters(next);
    ASSERT_EQ(panel.Count(), 1);
    EXPECT_EQ(panel.TitleAt(0), "Chapter 1");
}

TEST(StatusPanels, ShowTheChapterTitleOnlyWhenThereIsOne) {
    StatusPanels status;
    status.SetChapterTitle(QString::fromUtf8("第一章 入山"));
    EXPECT_EQ(status.ChapterTitle(), QString::fromUtf8("第一章 入山"));
    status.SetChapterTitle({});
    EXPECT_EQ(status.ChapterTitle(), "");
}

// Runs both the book's events and the scan's deliveries until `done` holds.
bool RunUntil(ManualDispatcher& scans, const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    // Gives up after 10000 ms; returning done() lets the caller's ASSERT fail instead of hanging.
    while (!done() && clock.elapsed() < 10000) {
        // Both pumps are needed: Qt events drive the book's own work, while scan results arrive
        // only when RunPending runs them.
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        scans.RunPending();
    }
    return done();
}

// Chapters of 60 lines: several screens each.
std::vector<std::string> Novel(int chapters) {
    std::vector<std::string> lines;
    for (int c = 1; c <= chapters; ++c) {
        lines.push_back("Chapter " + std::to_string(c));
        // The heading plus 59 lines makes 60 lines per chapter.
        for (int i = 0; i < 59; ++i) {
            lines.push_back("line " + std::to_string(i) + " of chapter " + std::to_string(c));
        }
    }
    return lines;
}

struct ReadingContentsTest : ::testing::Test {
    ReadingContentsTest() {
        ApplyVMBook2Design(book);
        book.resize(800, 600);
        book.show();
        book.SetLayoutEnabled(true);
    }
    bool Scanned() {
        // Waits for both the contents scan and the book's dividing to finish before the panel's
        // rows are checked.
        return RunUntil(scans, [&] { return !contents.Scanning() && !book.Book().Dividing(); });
    }

    TVMBook book;
    ContentsPanel panel;
    StatusPanels status;
    ManualDispatcher scans;
    // Declared last so that it is built after the book, panel, status and dispatcher it takes,
    // because members are constructed in declaration order.
    ReadingContents contents{book, panel, &status, scans};
};

TEST_F(ReadingContentsTest, ListsTheChaptersAndFollowsThePages) {
    book.SetLines(Novel(5));
    ASSERT_TRUE(Scanned());
    ASSERT_EQ(panel.Count(), 5);
    EXPECT_EQ(panel.CurrentRow(), 0);
    EXPECT_EQ(status.ChapterTitle(), "Chapter 1");

    ASSERT_TRUE(contents.NextChapter());
    EXPECT_EQ(panel.CurrentRow(), 1);
    EXPECT_EQ(status.ChapterTitle(), "Chapter 2");
    panel.Choose(3);
    EXPECT_EQ(status.ChapterTitle(), "Chapter 4");
    ASSERT_TRUE(contents.PreviousChapter());
    EXPECT_EQ(status.ChapterTitle(), "Chapter 3");

    // Turning pages by hand moves the highlight when the book paints.
    book.TurnPage(0, PageMove::FromEnd);
    book.repaint();
    EXPECT_EQ(panel.CurrentRow(), 4);
    EXPECT_FALSE(contents.NextChapter()) << "no chapter after the last";

    // Another book starts its contents afresh.
    book.SetLines({"no chapters here"});
    ASSERT_TRUE(Scanned());
    EXPECT_EQ(panel.Count(), 0);
    EXPECT_EQ(status.ChapterTitle(), "");
}

TEST_F(ReadingContentsTest, BlankLinesAtTheTopOfAScreenBelongToTheChapterBelowThem) {
    // One screen holds lines per page times pages shown; chapter 1 is built to fill exactly that
    // many lines.
    const int screenLines = book.Geometry().LinesPerPage() * book.PageShows();
    ASSERT_GT(screenLines, 4);
    // Chapter 1 fills the first screen exactly; the second begins with the blank lines before
    // chapter 2's heading.
    std::vector<std::string> lines{"Chapter 1"};
    for (int i = 1; i < screenLines; ++i) {
        lines.push_back("line " + std::to_string(i));
    }
    for (const char* line : {"", "   ", "Chapter 2", "line a", "line b"}) {
        lines.emplace_back(line);
    }
    book.SetLines(lines);
    ASSERT_TRUE(Scanned());
    book.TurnPage(2, PageMove::Absolute);
    // Confirms the page landed on the screen that opens with the blank line, which is the case
    // under test.
    ASSERT_EQ(book.Book().DisplayLines().front(), "\r\n");
    book.repaint();
    EXPECT_EQ(status.ChapterTitle(), "Chapter 2");
}

TEST_F(ReadingContentsTest, TheReadersOwnRule) {
    // "([" does not compile as a pattern, so a non-empty message comes back; a valid rule returns
    // an empty string.
    EXPECT_NE(contents.SetRules("(["), "") << "a broken rule is reported";
    EXPECT_EQ(contents.SetRules("^== .* ==$"), "");
    book.SetLines({"== One ==", "text", "== Two =="});
    ASSERT_TRUE(Scanned());
    // Only the two lines matching the reader's pattern count as chapters.
    EXPECT_EQ(panel.Count(), 2);
}

}  // namespace
}  // namespace vellumar
