/*
 * Tests TBookText, which wraps book lines into display lines, measures and counts words, searches,
 * keeps marks and edits the visible screen, using BookRig with unit widths. Wrapping is checked
 * against hand-picked cases and, across 3000 random lines in three code pages, against
 * ReferenceWrap. ReferenceWrap restates the rule by measuring whole prefixes from scratch. Offsets
 * are 1-based book bytes in which each line's ending counts two bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>

#include "BookTextFixture.h"
#include "TempDir.h"
#include "book/LineWrapper.h"
#include "book/WordCounter.h"
#include "platform/CodePage.h"

namespace vellumar {
namespace {

using testing::BookRig;
using testing::UnitWidths;

// GBK characters used below: "中" D6 D0, "文" CE C4, and 81 41, whose trail byte is "A".
const std::string kZhong = "\xD6\xD0";
const std::string kWen = "\xCE\xC4";
const std::string kTrailA = "\x81\x41";

// start is the 1-based byte at which the display line begins. length is the number of bytes it
// takes, and paragraphEnd tells whether it reaches the end of the line.
struct WrapCase {
    const char* name;
    std::string line;
    std::int64_t start;
    int width;
    int widthOfW;
    std::int64_t length;
    bool paragraphEnd;
};

// With width 10 and W counting 2, the first guess is 10/2 = 5 bytes. For "abcdefghijklmnop" it
// grows while one more byte stays under 10, so it stops at 9. In "abc def ghijkl" the cut then
// backs up to the start of "ghijkl", keeping 8 bytes.
TEST(BookTextWrap, FollowsTheWrapRule) {
    const WrapCase cases[] = {
        {"text that would measure the width does not fit", "abcdefghijklmnop", 1, 10, 2, 9, false},
        {"the space before a cut word stays on the line", "abc def ghijkl", 1, 10, 2, 8, false},
        {"a word longer than the column is cut", "abcdefghijklmnopqrst", 1, 10, 2, 9, false},
        {"a short rest ends the paragraph", "abc def ghijkl", 9, 10, 2, 6, true},
        {"a lead byte never ends a display line", "a" + kZhong + kWen, 1, 2, 1, 1, false},
        {"whole double-byte characters fit", kZhong + kWen + kZhong + kWen, 1, 7, 2, 6, false},
        {"a trail byte that is a letter is no part of a word", "ab" + kTrailA + "cdefghijkl", 1, 10,
         2, 4, false},
        {"a column narrower than one character still takes one", kZhong + kWen, 1, 1, 2, 2, false},
        {"a column narrower than one letter still takes one", "abc", 1, 1, 5, 1, false},
        {"a stray lead byte at the line's end stays on its line", "ab\xD6", 1, 10, 2, 3, true},
    };
    for (const WrapCase& c : cases) {
        BookRig rig;
        rig.book.SetWidths(UnitWidths(c.widthOfW), 2);
        rig.book.SetGeometry(c.width, 10);
        WrapResult result = rig.book.WrapLine(c.line, c.start);
        EXPECT_EQ(result.length, c.length) << c.name;
        EXPECT_EQ(result.paragraphEnd, c.paragraphEnd) << c.name;
    }
}

// The wrap rule written out literally: prefixes measured from scratch, classes by scanning.
WrapResult ReferenceWrap(std::string_view line, std::int64_t start, int wrapWidth, int widthOfW,
                         int wideWidth) {
    const CodePage& page = CodePage::Running();
    const std::string_view rest = line.substr(static_cast<std::size_t>(start - 1));
    const auto size = static_cast<std::int64_t>(rest.size());
    auto measure = [&](std::int64_t count) {
        std::int64_t width = 0;
        for (std::int64_t i = 0; i < count; ++i) {
            CharClass cls = page.ClassOf(rest, static_cast<std::size_t>(i));
            // A lead byte that ends the line is drawn alone, as a single byte.
            const bool pair = cls == CharClass::Lead && i + 1 < size;
            width += pair                                       ? wideWidth
                     : cls == CharClass::Trail                  ? 0
                     : rest[static_cast<std::size_t>(i)] == 'W' ? widthOfW
                                                                : 1;
        }
        return width;
    };
    auto letter = [&](std::int64_t i) {
        if (i >= size || page.ClassOf(rest, static_cast<std::size_t>(i)) != CharClass::Single) {
            return false;
        }
        return std::isalpha(static_cast<unsigned char>(rest[static_cast<std::size_t>(i)])) != 0;
    };
    // When widthOfW is 0 the guess is 0, so the growing loop does all the work.
    std::int64_t n = widthOfW > 0 ? wrapWidth / widthOfW : 0;
    if (n >= size && measure(size) <= wrapWidth) {
        return {size, true};
    }
    // The guess stands unless it runs past the column.
    n = std::min(n, size);
    while (n > 0 && measure(n) > wrapWidth) {
        --n;
    }
    // The comparison is strict: a byte that would bring the width exactly to the column is left
    // out.
    while (measure(n + 1) < wrapWidth) {
        if (n + 1 >= size) {
            return {size, true};
        }
        ++n;
    }
    std::int64_t k = n;
    while (k > 0 && letter(k - 1) && letter(k)) {
        --k;
    }
    // If the word runs from the line's start, the cut stays where the width ran out rather than
    // giving an empty line.
    k = k == 0 ? n : k;
    if (k > 1 && page.ClassOf(rest, static_cast<std::size_t>(k - 1)) == CharClass::Lead) {
        --k;
    }
    // At least one character is always taken, two bytes for a pair, so even a column narrower than
    // it makes progress.
    k = std::max<std::int64_t>(k, static_cast<std::int64_t>(page.CharLength(rest, 0)));
    return {k, k >= size};
}

// Seed 7 makes the rounds repeatable. Each line is walked display line by display line, with each
// start following the previous length.
TEST(BookTextWrap, AgreesWithTheRuleOnRandomLines) {
    // Letters, spaces, digits, GBK characters, one whose trail byte is a letter, and lead bytes
    // that may end up stray at a line's end.
    const std::vector<std::string> pieces = {"a",    "Z",  "W",     " ",    "7",       ",",
                                             kZhong, kWen, kTrailA, "\xD6", "\xA1\xA1"};
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        // Big5 and the single-byte Western page judge the same bytes differently.
        CodePage::SetRunning(round % 3 == 0 ? 950 : round % 3 == 1 ? 1252 : 936);
        std::string line;
        for (int i = std::uniform_int_distribution(1, 40)(random); i > 0; --i) {
            line +=
                pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        }
        const int wrapWidth = std::uniform_int_distribution(1, 30)(random);
        const int widthOfW = std::uniform_int_distribution(0, 4)(random);
        const int wideWidth = std::uniform_int_distribution(0, 3)(random);
        BookRig rig;
        rig.book.SetWidths(UnitWidths(widthOfW), wideWidth);
        rig.book.SetGeometry(wrapWidth, 10);
        for (std::int64_t start = 1; start <= static_cast<std::int64_t>(line.size());) {
            WrapResult expected = ReferenceWrap(line, start, wrapWidth, widthOfW, wideWidth);
            WrapResult result = rig.book.WrapLine(line, start);
            ASSERT_EQ(result.length, expected.length)
                << "round " << round << ", start " << start << ", width " << wrapWidth;
            ASSERT_EQ(result.paragraphEnd, expected.paragraphEnd) << "round " << round;
            // The division counts words while it wraps; they must be the display line's own.
            std::int64_t words = 0;
            LineWrapper(UnitWidths(widthOfW), wideWidth, wrapWidth, CodePage::Running())
                .WrapCounting(line, static_cast<std::size_t>(start - 1), words);
            ASSERT_EQ(words, CountWordsIn(line.substr(static_cast<std::size_t>(start - 1),
                                                      static_cast<std::size_t>(expected.length)),
                                          CodePage::Running()))
                << "round " << round << ", start " << start;
            start += expected.length;
        }
    }
    // The running code page is shared state, so it is set back to 936 for later tests.
    CodePage::SetRunning(936);
}

// With every width zero nothing reaches the column, so a 100000-byte line is taken whole in one
// display line and ends its paragraph.
TEST(BookTextWrap, WithoutWidthsTakesTheWholeLine) {
    BookRig rig;
    std::array<int, 256> zero{};
    rig.book.SetWidths(zero, 0);
    rig.book.SetGeometry(10, 10);
    std::string line(100000, 'W');
    WrapResult result = rig.book.WrapLine(line, 1);
    EXPECT_EQ(result.length, 100000);
    EXPECT_TRUE(result.paragraphEnd);
}

TEST(BookTextModel, MeasuresByTheTables) {
    BookRig rig;
    // With SetWidths(UnitWidths(), 2), a is 1, W is 2 and the double-byte pair is 2, giving 5.
    EXPECT_EQ(rig.book.Measure("aW" + kZhong), 1 + 2 + 2);
    EXPECT_EQ(rig.book.Measure(""), 0);
}

TEST(BookTextModel, CountsWordsWithoutSpaces) {
    BookRig rig;
    // Three letters with an ASCII and a full-width space between them; then a line whose
    // A1 A1 pair straddles two characters and so is no space.
    rig.lines.AssignSilently(
        {"a b\xA1\xA1"
         "c",
         "\xB0\xA1\xA1\xB0"});
    rig.book.CountWords();
    EXPECT_EQ(rig.book.WordCount(), 3 + 2);
}

class BookTextFind : public ::testing::Test {
protected:
    void SetUp() override {
        // Book offsets: "xx abc abc" 1..10, then the second line from 13.
        rig.Load({"xx abc abc", kZhong + "bc" + kWen + "abc"}, 40, 10);
    }
    BookRig rig;
};

TEST_F(BookTextFind, FindsOnTheScreenThenStrictlyAfterEachHit) {
    ASSERT_TRUE(rig.book.Find("abc", true));
    EXPECT_EQ(rig.book.FoundOffset(), 4);
    EXPECT_EQ(rig.book.FoundLength(), 3);
    EXPECT_TRUE(rig.book.FoundOnPage());
    EXPECT_EQ(rig.book.FoundLine(), 0);
    EXPECT_EQ(rig.book.FoundChar(), 3);
    EXPECT_EQ(rig.owner.redraws, 1);

    ASSERT_TRUE(rig.book.Find("abc", false));
    EXPECT_EQ(rig.book.FoundOffset(), 8);
    ASSERT_TRUE(rig.book.Find("abc", false));
    EXPECT_EQ(rig.book.FoundOffset(), 13 + 6);
    EXPECT_EQ(rig.book.FoundLine(), 1);
    EXPECT_EQ(rig.book.FoundChar(), 6);

    EXPECT_FALSE(rig.book.Find("abc", false));
    EXPECT_EQ(rig.book.FoundOffset(), 13 + 6) << "a failed search changes nothing";
}

TEST_F(BookTextFind, IgnoresMatchesStartingOnATrailByte) {
    // D0 "bc" is the trail of the first character plus the next bytes.
    EXPECT_FALSE(
        rig.book.Find("\xD0"
                      "bc",
                      false));
    // -1 is the found offset while nothing has been found.
    EXPECT_EQ(rig.book.FoundOffset(), -1);
    ASSERT_TRUE(rig.book.Find(kZhong + "bc", false));
    EXPECT_EQ(rig.book.FoundOffset(), 13);
}

TEST_F(BookTextFind, FromTheScreenStartsAtTheReadingPosition) {
    // Starting the screen at the second line makes a search from the screen skip the first line's
    // hits.
    rig.book.SetStartOffset(13);
    ASSERT_TRUE(rig.book.Find("abc", true));
    EXPECT_EQ(rig.book.FoundOffset(), 13 + 6);
}

// Each entry is written as key=index?length?text from the selection's start and length, with both
// -1 when there is no selection. The same selection added twice gives two entries.
TEST(BookTextMarks, AddsEntriesFromTheSelectionKeepingDuplicates) {
    BookRig rig;
    rig.owner.selection = {1201, 14};
    rig.book.AddMark(0, "penmark");
    rig.book.AddMark(2, "penmark");
    rig.owner.selection = {};
    rig.book.AddMark(1, "penmark");
    EXPECT_EQ(
        rig.book.MarkEntries(),
        (std::vector<std::string>{"1201=0?14?penmark", "1201=2?14?penmark", "-1=1?-1?penmark"}));
}

// An entry covers keys from its key for its length. DeleteMarks drops entries that overlap the
// selection, and parsed entries whose key or length is not above zero. Entries it cannot parse are
// kept.
TEST(BookTextMarks, DeletesWhatOverlapsTheSelectionAndWhatIsMalformed) {
    struct Case {
        const char* name;
        MarkSelection selection;
        std::vector<std::string> kept;
    };
    const std::vector<std::string> entries = {
        "10=0?5?penmark",  // keys 10..14
        "20=1?5?penmark",  // keys 20..24
        "30=2?2?penmark",  // keys 30..31
        "0=0?3?penmark",  "40=0?0?penmark", "-1=0?-1?penmark", "x=0?3?penmark", "50=0?penmark",
    };
    const std::vector<std::string> wellFormedAndUnparsed = {
        "10=0?5?penmark", "20=1?5?penmark", "30=2?2?penmark", "x=0?3?penmark", "50=0?penmark"};
    const Case cases[] = {
        {"no selection removes only non-positive keys and lengths",
         {-1, -1},
         wellFormedAndUnparsed},
        {"selection ending inside an entry",
         {8, 3},
         {"20=1?5?penmark", "30=2?2?penmark", "x=0?3?penmark", "50=0?penmark"}},
        {"selection starting inside an entry",
         {24, 3},
         {"10=0?5?penmark", "30=2?2?penmark", "x=0?3?penmark", "50=0?penmark"}},
        {"selection covering an entry",
         {29, 10},
         {"10=0?5?penmark", "20=1?5?penmark", "x=0?3?penmark", "50=0?penmark"}},
        {"selection between entries", {15, 5}, wellFormedAndUnparsed},
    };
    for (const Case& c : cases) {
        BookRig rig;
        rig.book.MarkEntries() = entries;
        rig.owner.selection = c.selection;
        rig.book.DeleteMarks();
        EXPECT_EQ(rig.book.MarkEntries(), c.kept) << c.name;
    }
}

TEST(BookTextEdit, ReplacesOnlyTheVisibleScreen) {
    BookRig rig;
    int changes = 0;
    // Only the after-change hook is counted; passing nullptr leaves no before hook.
    rig.lines.SetChangeHooks(nullptr, [&changes] { ++changes; });
    // Width 10 gives 9 bytes a display line; 2 lines a screen: screen 2 starts inside line 0.
    rig.Load({"abcdefghijklmnopqrstuvwxyz", "second", "third"}, 10, 2);
    ASSERT_EQ(rig.book.GotoPage(2, false, PageMove::Absolute), 2);
    const std::int64_t start = rig.book.StartOffset();
    std::string before = rig.lines.Text();
    std::string screen = rig.ScreenBytes();

    // Screen 2 starts at byte 19, after two 9-byte display lines. The screen's bytes from the page
    // table are swapped for the new text, the start offset is kept, the after hook fires once, and
    // the screen is wrapped again so it begins with the new text.
    rig.book.ReplacePageText("NEW\r\nTEXT");

    std::string expected = before;
    expected.replace(static_cast<std::size_t>(start - 1), screen.size(), "NEW\r\nTEXT");
    EXPECT_EQ(rig.lines.Text(), expected);
    EXPECT_EQ(rig.book.StartOffset(), start);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(rig.book.DisplayLines().front().substr(0, 3), "NEW");
}

// SaveToFile writes each line with CRLF and returns an empty string on success. A missing folder
// makes it return a non-empty error text.
TEST(BookTextEdit, SavesTheBookTextAndReportsFailure) {
    testing::TempDir dir;
    BookRig rig;
    rig.lines.AssignSilently({"one", "", kZhong});
    std::filesystem::path path = dir.Path() / "book.txt";
    EXPECT_EQ(rig.book.SaveToFile(path.string()), "");
    EXPECT_EQ(testing::ReadAll(path), "one\r\n\r\n" + kZhong + "\r\n");

    std::string error = rig.book.SaveToFile((dir.Path() / "missing" / "book.txt").string());
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace vellumar
