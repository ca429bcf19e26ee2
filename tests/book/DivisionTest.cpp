/*
 * Tests how a book is divided into screens and laid out, through BookRig, which loads lines at a
 * column width and a number of display lines per screen. The Division tests check four things:
 * screens cover the book's bytes exactly, empty or impossible geometry gives no screens, GotoPage
 * moves by mode, and resizing keeps the reading position. The Layout tests check the kind given to
 * each display line and the mark spans found on a screen. Offsets start at 1 and each line ends in
 * a two-byte break, so a display line can end in "\r\n".
 */
#include <gtest/gtest.h>

#include <thread>

#include "BookTextFixture.h"

namespace vellumar {
namespace {

using testing::BookRig;
using testing::UnitWidths;

// Two bytes used wherever a case needs a multi-byte character.
const std::string kZhong = "\xD6\xD0";

// Walks every screen and checks that its display lines are exactly its bytes and that the
// screens together cover the whole book (but for an empty last line that would begin a screen:
// it makes none).
void ExpectScreensCoverTheBook(BookRig& rig, const std::string& name) {
    const std::string text = rig.lines.Text();
    const std::int64_t count = rig.book.PageCount();
    bool emptyLastLine = !rig.lines.Empty() && rig.lines.Line(rig.lines.Size() - 1).empty();
    // With no screens the only allowed book is a single empty line, and nothing may be shown.
    if (count == 0) {
        EXPECT_TRUE(rig.lines.Size() == 1 && emptyLastLine) << name;
        EXPECT_TRUE(rig.book.DisplayLines().empty()) << name;
        return;
    }
    // The first screen always starts at offset 1.
    EXPECT_EQ(rig.book.PageStarts(1), 1) << name;
    for (std::int64_t page = 1; page <= count; ++page) {
        ASSERT_EQ(rig.book.GotoPage(page, false, PageMove::Absolute), page) << name;
        // Each screen's display lines joined must equal its bytes exactly, with nothing dropped or
        // repeated.
        EXPECT_EQ(rig.JoinedDisplayLines(), rig.ScreenBytes()) << name << ", screen " << page;
        EXPECT_LE(rig.book.DisplayLines().size(), static_cast<std::size_t>(rig.book.ScreenLines()))
            << name;
        EXPECT_FALSE(rig.book.DisplayLines().empty()) << name << ", screen " << page;
    }
    auto size = static_cast<std::int64_t>(text.size());
    // PageStarts(count + 1) must sit just after the last byte. When the last line is empty it sits
    // 2 bytes earlier, before that line's break.
    std::int64_t end = rig.book.PageStarts(count + 1);
    EXPECT_TRUE(end - 1 == size || (emptyLastLine && end - 1 == size - 2)) << name;
}

TEST(Division, ScreensAreExactlyTheirBytesForAwkwardBooks) {
    struct Case {
        std::string name;
        std::vector<std::string> lines;
        int width;
        int screenLines;
    };
    std::string longLine;
    // Each pass adds 8 bytes, and every eighth pass is a chunk holding kZhong. The line reaches
    // 1<<20 = 1048576 bytes with no line break.
    for (int i = 0; i < 1 << 20; i += 8) {
        longLine += i % 64 == 0 ? kZhong + "ab cd " : "efgh ijk";
    }
    const Case cases[] = {
        {"a single empty line", {""}, 10, 3},
        {"empty lines around text", {"", "abc", "", ""}, 10, 2},
        {"a 1 MB line without a break", {longLine}, 600, 40},
        {"stray lead bytes at line ends", {"abc\xD6", "\xD6", kZhong + "\xCE"}, 4, 2},
        {"NUL bytes", {std::string("a\0b\0c", 5), std::string(30, '\0')}, 6, 3},
        {"a column narrower than a character", {kZhong + kZhong + "abc"}, 1, 2},
        {"a paragraph cut at the screen's end", {"abcdefghij klmnopqrst uvwxyz", "end"}, 10, 2},
    };
    for (const Case& c : cases) {
        BookRig rig;
        rig.Load(c.lines, c.width, c.screenLines);
        ExpectScreensCoverTheBook(rig, c.name);
    }
}

TEST(Division, SurvivesWidthsOfZero) {
    BookRig rig;
    std::array<int, 256> zero{};
    // With an all-zero width table no byte takes any width, yet division must still cover the
    // book.
    rig.book.SetWidths(zero, 0);
    rig.Load({"abc def", kZhong + kZhong, ""}, 10, 2);
    ExpectScreensCoverTheBook(rig, "zero widths");
}

TEST(Division, NothingToShowGivesNoScreensAndRefusesPageTurns) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int width;
        int screenLines;
    };
    const Case cases[] = {
        {"an empty book", {}, 100, 10},
        {"a column of width 0", {"abc", "def"}, 0, 10},
        {"a negative column", {"abc"}, -5, 10},
        {"no lines on a screen", {"abc", "def"}, 100, 0},
    };
    for (const Case& c : cases) {
        BookRig rig;
        rig.Load(c.lines, c.width, c.screenLines);
        EXPECT_EQ(rig.book.PageCount(), 0) << c.name;
        EXPECT_TRUE(rig.book.DisplayLines().empty()) << c.name;
        // With no screens, a move to page 1 and a move to the last screen are both refused with 0.
        EXPECT_EQ(rig.book.GotoPage(1, false, PageMove::Absolute), 0) << c.name;
        EXPECT_EQ(rig.book.GotoPage(0, false, PageMove::FromEnd), 0) << c.name;
        rig.book.Find("abc", false);  // a hit, if any, has no screen to go to but the first
        // CurPage stays 1 even with no screens.
        EXPECT_EQ(rig.book.CurPage(), 1) << c.name;
    }
}

TEST(Division, LastLinesMakeScreensOnlyWhenTheyHaveBytes) {
    BookRig rig;
    rig.Load({"abc", "x"}, 10, 1);
    EXPECT_EQ(rig.book.PageCount(), 2) << "a last line of one byte gets a screen";
    rig.Load({"abc", ""}, 10, 1);
    EXPECT_EQ(rig.book.PageCount(), 1) << "an empty last line makes none";
}

TEST(Division, CutParagraphContinuesOnTheNextScreen) {
    BookRig rig;
    // 9 bytes a display line, 2 display lines a screen.
    rig.Load({"abcdefghijklmnopqrstuvwxyz"}, 10, 2);
    ASSERT_EQ(rig.book.PageCount(), 2);
    EXPECT_EQ(rig.book.DisplayLines(), (std::vector<std::string>{"abcdefghi", "jklmnopqr"}));
    rig.book.GotoPage(2, false, PageMove::Absolute);
    // Screen 1 holds bytes 1-18, so screen 2 starts at 19 and ends with the line's two break
    // bytes.
    EXPECT_EQ(rig.book.StartOffset(), 19);
    EXPECT_EQ(rig.book.DisplayLines(), (std::vector<std::string>{"stuvwxyz\r\n"}));
}

TEST(Division, TurnsPagesByMode) {
    BookRig rig;
    rig.Load({"a", "b", "c", "d", "e"}, 10, 1);
    ASSERT_EQ(rig.book.PageCount(), 5);
    struct Case {
        std::int64_t index;
        PageMove mode;
        std::int64_t result;
        std::int64_t page;
    };
    // Each case starts from the page the one before left. GotoPage returns the index when the move
    // lands and 0 when it is refused, and a refusal keeps the page. Three cases are refused: -1
    // relative from page 1, 5 from the end (page 0), and 6 absolute, past the last screen.
    const Case cases[] = {
        {0, PageMove::Absolute, 0, 1},  {3, PageMove::Absolute, 3, 3},
        {1, PageMove::Relative, 1, 4},  {-3, PageMove::Relative, -3, 1},
        {-1, PageMove::Relative, 0, 1}, {0, PageMove::FromEnd, 0, 5},
        {5, PageMove::FromEnd, 0, 5},   {6, PageMove::Absolute, 0, 5},
        {1, PageMove::FromEnd, 1, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rig.book.GotoPage(c.index, true, c.mode), c.result) << c.index;
        EXPECT_EQ(rig.book.CurPage(), c.page) << c.index;
        // After every case the start offset is that of the current screen.
        EXPECT_EQ(rig.book.StartOffset(), rig.book.PageStarts(rig.book.CurPage()));
    }
}

TEST(Division, DividesALongBookToItsEnd) {
    BookRig rig;
    std::vector<std::string> lines;
    for (int i = 0; i < 5000; ++i) {
        lines.push_back("line " + std::to_string(i));
    }
    rig.Load(lines, 100, 2);
    ASSERT_EQ(rig.book.PageCount(), 2500);
    // -1 means no search hit yet.
    EXPECT_EQ(rig.book.FoundOffset(), -1);
    // 0 from the end goes to the last screen, 2500, which holds the last two lines.
    ASSERT_EQ(rig.book.GotoPage(0, false, PageMove::FromEnd), 0);
    EXPECT_EQ(rig.book.DisplayLines(),
              (std::vector<std::string>{"line 4998\r\n", "line 4999\r\n"}));
    ASSERT_TRUE(rig.book.Find("line 4999", false));
    EXPECT_EQ(rig.book.CurPage(), 2500);
}

TEST(Division, ResizeKeepsTheReadingPosition) {
    BookRig rig;
    std::vector<std::string> lines(60, "the quick brown fox jumps over the lazy dog");
    rig.Load(lines, 20, 5);
    rig.book.GotoPage(17, false, PageMove::Absolute);
    const std::int64_t position = rig.book.StartOffset();
    // Widths 33 and 12 change the division but keep the start offset, and the current page becomes
    // the one whose range holds it. Width 20 again gives page 17.
    for (int width : {33, 12, 20}) {
        rig.book.SetGeometry(width, 5);
        EXPECT_EQ(rig.book.StartOffset(), position);
        std::int64_t page = rig.book.CurPage();
        EXPECT_LE(rig.book.PageStarts(page), position);
        EXPECT_GT(rig.book.PageStarts(page + 1), position);
    }
    EXPECT_EQ(rig.book.CurPage(), 17) << "resizing back shows the same screen";
}

TEST(Layout, KindsMarkParagraphEdgesAndAlternateInside) {
    BookRig rig;
    // With 9 bytes a line: 27 bytes wrap into 3 display lines, 45 bytes into 5.
    rig.Load({std::string(27, 'a'), std::string(45, 'b'), "", "c"}, 10, 20);
    // In the 45-byte paragraph the first and last display lines are 0 and the inner ones alternate
    // 2 and 1. The empty line and "c" are 0.
    EXPECT_EQ(rig.book.LineKinds(), (std::vector<int>{0, 0, 0, 0, 2, 1, 2, 0, 0, 0}));
}

TEST(Layout, KindsRestartOnEveryScreenAndEndWithTheScreen) {
    BookRig rig;
    rig.Load({std::string(9 * 12, 'a')}, 10, 6);
    // 108 bytes make 12 display lines, two screens of 6. Each screen restarts at 0 and ends with
    // 0.
    EXPECT_EQ(rig.book.LineKinds(), (std::vector<int>{0, 2, 1, 2, 1, 0}));
    rig.book.GotoPage(2, false, PageMove::Absolute);
    EXPECT_EQ(rig.book.LineKinds(), (std::vector<int>{0, 2, 1, 2, 1, 0}));
}

TEST(Layout, ResolvesMarkSpansOnTheScreen) {
    BookRig rig;
    // Screen 1: "abcdefghi" (offsets 1-9), "jklmnopqr" (10-18); screen 2 from 19.
    rig.Load({"abcdefghijklmnopqrstuvwxyz"}, 10, 2);
    // Each entry is a key, a colour, a length and a name, split by '=' and '?'. Going by the
    // comments, the key is one more than the first byte's offset.
    rig.book.MarkEntries() = {
        "10=1?3?penmark",   // first byte is offset 9, the last byte of display line 0
        "17=2?10?penmark",  // from offset 16 past the screen's end
        "1=0?100?penmark",  // the whole book
        "30=0?5?penmark",   // not on this screen
        "5=0?0?penmark",    // no bytes
        "5=x?3?penmark",    // colour unparsed
    };
    // LayoutPage recomputes the spans from the new entries.
    rig.book.LayoutPage();
    // Only three entries give spans. The one off this screen, the one with no bytes and the one
    // whose colour does not parse give none.
    EXPECT_EQ(rig.book.MarkSpans(),
              (std::vector<TextAttr>{{1, 0, 1, 9, 3}, {2, 1, 1, 7, 10}, {0, 0, 1, 1, 10}}));
    rig.book.GotoPage(2, false, PageMove::Absolute);
    // On screen 2 the marks that run on from screen 1 start on its first display line.
    EXPECT_EQ(rig.book.MarkSpans(), (std::vector<TextAttr>{{2, 0, 0, 1, 8}, {0, 0, 0, 1, 11}}));
}

}  // namespace
}  // namespace vellumar
