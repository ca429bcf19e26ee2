#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BookTextFixture.h"
#include "FixedMetrics.h"
#include "book/CodePointWidths.h"
#include "book/HitTest.h"
#include "book/Selection.h"
#include "platform/CodePage.h"

namespace vellumar {
namespace {

using testing::BookRig;
using testing::UnitWidths;

const CodePage& Utf8() {
    return CodePage::Utf8();
}

// Latin with a mark, Cyrillic, CJK and an emoji: characters of one to four bytes.
const std::string kLoic =
    "Lo\xC3\xAF"
    "c";                                                // Loïc, 5 bytes
const std::string kZhuk = "\xD0\x96\xD1\x83\xD0\xBA";   // Жук, 6 bytes
const std::string kZhong = "\xE4\xB8\xAD\xE6\x96\x87";  // 中文, 6 bytes
const std::string kSmile = "\xF0\x9F\x98\x80";          // 😀
const std::string kLine = kLoic + " " + kZhuk + " " + kZhong + kSmile + kSmile + " end";

// Narrow characters outside ASCII measure 1 pixel, as ASCII does; wide ones 2.
struct Utf8Rig : BookRig {
    Utf8Rig() {
        book.SetEncoding(Utf8());
        book.SetWidths(UnitWidths(), 2, std::make_shared<CodePointWidths>([this](std::string_view) {
                           ++measured;
                           return 1;
                       }));
    }
    int measured = 0;
};

TEST(Utf8BookTest, DisplayLinesEndOnCharactersAndKeepWordsWhole) {
    for (int width = 3; width <= 20; ++width) {
        Utf8Rig rig;
        rig.Load({kLine}, width, 50);
        std::string joined;
        for (const std::string& line : rig.book.DisplayLines()) {
            ASSERT_FALSE(line.empty());
            // Every display line is whole characters.
            EXPECT_EQ(Utf8().ToUtf8(line), line) << "width " << width;
            EXPECT_LE(rig.book.Measure(line.substr(0, line.find('\r'))), width + 2)
                << "width " << width << " line " << line;
            joined += line;
        }
        EXPECT_EQ(joined, kLine + "\r\n") << "width " << width;
    }
    Utf8Rig rig;
    rig.Load({kLine}, 8, 50);
    // The Cyrillic word moves to the next line whole rather than being cut.
    ASSERT_GE(rig.book.DisplayLines().size(), 2u);
    EXPECT_EQ(rig.book.DisplayLines()[0], kLoic + " ");
    EXPECT_EQ(rig.book.DisplayLines()[1].substr(0, kZhuk.size()), kZhuk);
    EXPECT_EQ(rig.book.Measure(kLoic + kZhong + kSmile), 4 + 4 + 2);
    EXPECT_GT(rig.measured, 0);
}

TEST(Utf8BookTest, CountsCharactersNotBytes) {
    Utf8Rig rig;
    rig.Load({kLine, "\xE3\x80\x80" + kZhong}, 40, 50);
    // Loïc Жук 中文😀😀 end: 4 + 3 + 4 + 3 characters; the ideographic space counts none.
    EXPECT_EQ(rig.book.WordCount(), 4 + 3 + 4 + 3 + 2);
}

TEST(Utf8BookTest, FindHitsOnlyWholeCharacters) {
    Utf8Rig rig;
    rig.Load({kLine, kSmile}, 40, 1);
    // The last two bytes of 😀 never start a character: no hit inside one.
    EXPECT_FALSE(rig.book.Find("\x98\x80", true));
    EXPECT_TRUE(rig.book.Find(kSmile + " end", true));
    EXPECT_EQ(rig.book.FoundOffset(), static_cast<std::int64_t>(kLine.size() - 4 - 4 + 1));
}

TEST(Utf8BookTest, HitTestAndSelectionTakeFourByteCharactersWhole) {
    PageGeometry g;
    g.width = 400;
    g.height = 100;
    g.lineHeight = 16;
    g.lineSpace = 4;
    g.pageShows = 1;
    g.marginLeft = g.marginRight = g.marginTop = g.marginBottom = 20;
    const testing::FixedMetrics font(8, 16, 16, Utf8());
    const std::vector<std::string> screen = {kZhong + kSmile + "ab\r\n"};
    // 中 0-16, 文 16-32, 😀 32-48, a 48-56: both halves of the emoji give its first byte.
    struct Case {
        int dx;
        int pos;
    };
    for (const Case& c : {Case{1, 1}, Case{20, 4}, Case{34, 7}, Case{46, 7}, Case{50, 11}}) {
        auto hit = HitTest(g, screen, font, Utf8(), g.marginLeft + c.dx, g.marginTop + 2);
        ASSERT_TRUE(hit) << c.dx;
        EXPECT_EQ(hit->pos, c.pos) << c.dx;
    }
    Selection selection;
    selection.SetEncoding(Utf8());
    selection.Press(true, HitTest(g, screen, font, Utf8(), g.marginLeft + 20, g.marginTop + 2));
    // To the second half of "a": the range ends before the character pressed last.
    selection.Move(true, HitTest(g, screen, font, Utf8(), g.marginLeft + 54, g.marginTop + 2));
    EXPECT_EQ(selection.SelText(screen), "\xE6\x96\x87" + kSmile);
    EXPECT_EQ(selection.SelLength(screen), 7);
}

}  // namespace
}  // namespace vellumar
