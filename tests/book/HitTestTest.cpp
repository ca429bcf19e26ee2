/*
 * Checks how a pixel on the screen maps to a line and byte position, using a fixed font so each
 * expected position can be worked out by hand. It also checks how the screen splits into page-turn
 * bands, and which pointer shape and page turn each band gives. HitTest takes the page geometry,
 * the screen's display lines, the metrics and the code page.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FixedMetrics.h"
#include "book/HitTest.h"

namespace vellumar {
namespace {

// Single-byte characters 8 pixels wide, double-byte ones 16; rows 20 pixels apart.
const testing::FixedMetrics kFont(8, 16);
// "中文" in GBK, then two letters.
const std::string kChinese = "\xD6\xD0\xCE\xC4xy";

// One column runs from x 20 to 380 between 20-pixel margins. Each row takes 16 pixels of text and
// 4 of spacing, so row 0 spans y 20 to 40 and row 1 spans y 40 to 60.
PageGeometry OnePage() {
    PageGeometry g;
    g.width = 400;
    g.height = 310;  // 13 rows end at 280; 280..290 is the gap above the bottom margin
    g.lineHeight = 16;
    g.lineSpace = 4;
    g.pageShows = 1;
    g.marginLeft = g.marginRight = g.marginTop = g.marginBottom = 20;
    return g;
}

PageGeometry TwoPages() {
    PageGeometry g = OnePage();
    g.width = 800;
    g.pageShows = 2;
    g.marginLeft = 10;
    g.marginRight = 30;  // right column starts at 400 + 30
    return g;
}

// The expected position's second number counts bytes from 1, so 9 on the eight-byte "abcdef\r\n"
// means past its end; nullopt means no position.
struct HitCase {
    const char* what;
    int x;
    int y;
    std::optional<ScreenPosition> expected;
};

TEST(HitTestTest, OnePageFindsLineAndCharacter) {
    const std::vector<std::string> lines = {"abcdef\r\n", kChinese};
    // Worked cases: (39 - 20) / 8 is about 2.4, so x 39 is the third byte. A double-byte character
    // is 16 pixels wide, so x 33 still hits byte 1 and x 53, past 20 + 32, lands after both at
    // byte 5.
    const HitCase cases[] = {
        {"left edge of the first character", 20, 25, ScreenPosition{0, 1}},
        {"inside the third character", 39, 25, ScreenPosition{0, 3}},
        {"left of the column", 5, 25, ScreenPosition{0, 1}},
        {"right of the column", 385, 25, ScreenPosition{0, 9}},
        {"right of the text: after the line break", 70, 25, ScreenPosition{0, 9}},
        {"first half of a double-byte character", 23, 45, ScreenPosition{1, 1}},
        {"second half of a double-byte character", 33, 45, ScreenPosition{1, 1}},
        {"second double-byte character", 37, 45, ScreenPosition{1, 3}},
        {"after two double-byte characters", 53, 45, ScreenPosition{1, 5}},
        {"above the top margin takes the first row", 30, 3, ScreenPosition{0, 2}},
        {"a row boundary belongs to the lower row", 20, 40, ScreenPosition{1, 1}},
        {"a row past the text takes the end of the last line", 30, 100, ScreenPosition{1, 7}},
        {"below the bottom margin takes the last row", 30, 300, ScreenPosition{1, 7}},
        {"between the last row and the bottom margin", 30, 285, std::nullopt},
    };
    for (const HitCase& c : cases) {
        EXPECT_EQ(HitTest(OnePage(), lines, kFont, CodePage::Running(), c.x, c.y), c.expected)
            << c.what;
    }
}

TEST(HitTestTest, TwoPagesContinueOnTheRightPage) {
    std::vector<std::string> lines(13, "left\r\n");
    lines.push_back("right");
    // x 440 is 10 pixels into the right column, its second byte. The centre, x 400, stays with the
    // left page, past the six bytes of "left\r\n".
    const HitCase cases[] = {
        {"second character on the right page", 430 + 10, 25, ScreenPosition{13, 2}},
        {"the centre belongs to the left page", 400, 25, ScreenPosition{0, 7}},
        {"right of the centre, left of the column", 401, 25, ScreenPosition{13, 1}},
        {"right page past its text ends the screen", 440, 65, ScreenPosition{13, 6}},
    };
    for (const HitCase& c : cases) {
        EXPECT_EQ(HitTest(TwoPages(), lines, kFont, CodePage::Running(), c.x, c.y), c.expected)
            << c.what;
    }
}

// HitTest returns no position for a screen with no lines, or one too short to hold a row.
TEST(HitTestTest, FailsWithoutLinesOrRoom) {
    EXPECT_FALSE(HitTest(OnePage(), {}, kFont, CodePage::Running(), 30, 25));
    PageGeometry flat = OnePage();
    flat.height = 50;  // no whole row between the margins
    const std::vector<std::string> lines = {"abc"};
    EXPECT_FALSE(HitTest(flat, lines, kFont, CodePage::Running(), 30, 25));
}

TEST(HitTestTest, ZonesAndCursorShapes) {
    struct ZoneCase {
        int x;
        int y;
        CursorZone zone;
    };
    // In a 400 by 300 area, x 1 to 24 is the left turn band and x 376 to 400 the right one, with
    // the inside between them; x 0, x 401 and any y outside 0 to 300 are outside.
    const ZoneCase cases[] = {
        {0, 10, CursorZone::Outside},      {1, 10, CursorZone::LeftTurn},
        {24, 10, CursorZone::LeftTurn},    {25, 10, CursorZone::Inside},
        {375, 10, CursorZone::Inside},     {376, 10, CursorZone::RightTurn},
        {400, 300, CursorZone::RightTurn}, {401, 10, CursorZone::Outside},
        {200, -1, CursorZone::Outside},    {200, 301, CursorZone::Outside},
    };
    for (const ZoneCase& c : cases) {
        EXPECT_EQ(ZoneAt(400, 300, c.x, c.y), c.zone) << c.x << "," << c.y;
    }
    EXPECT_EQ(ShapeFor(CursorZone::LeftTurn, false), PointerShape::Hand);
    EXPECT_EQ(ShapeFor(CursorZone::RightTurn, true), PointerShape::HandDown);
    EXPECT_EQ(ShapeFor(CursorZone::Inside, true), PointerShape::Normal);
    EXPECT_EQ(ShapeFor(CursorZone::Outside, false), PointerShape::Normal);
    // A click turns back one page in the left band, forward one page in the right band, and not at
    // all inside.
    EXPECT_EQ(TurnForClick(CursorZone::LeftTurn), -1);
    EXPECT_EQ(TurnForClick(CursorZone::RightTurn), 1);
    EXPECT_EQ(TurnForClick(CursorZone::Inside), 0);
}

}  // namespace
}  // namespace vellumar
