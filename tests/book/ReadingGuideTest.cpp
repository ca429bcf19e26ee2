/*
 * Checks GuideForLine, which turns a reading-guide style and a line's kind into a text shift, a
 * coloured character position and the corners of a marker triangle. The cases run against one line
 * in a column from x 40 to 380 at top 100, and kind 0 gets no guide.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "book/ReadingGuide.h"

namespace vellumar {
namespace {

using Corners = std::vector<std::pair<int, int>>;

// Turns the points into (x, y) pairs so that a brace list can state the expected triangle and a
// mismatch prints its coordinates.
Corners AsPairs(const std::vector<Point>& points) {
    Corners pairs;
    for (const Point& p : points) {
        pairs.emplace_back(p.x, p.y);
    }
    return pairs;
}

TEST(ReadingGuideTest, GuidesMarkTheLineEndsOfLongParagraphs) {
    PageGeometry g;
    g.width = 400;
    g.lineHeight = 16;
    g.marginLeft = 40;
    g.marginRight = 20;  // column 40..380
    const int top = 100;
    const std::string line = "ab\xD6\xD0";  // two letters and a double-byte character

    struct Case {
        const char* what;
        TFlashReadTp guide;
        int kind;
        int shift;
        int colouredPos;
        Corners triangle;
    };
    // The symbol triangle is one line height (16) tall, with its point at mid-height 108 and 8
    // pixels off the column edge: left of 40 for kind 1, right of 380 for kind 2. The coloured
    // position counts bytes from 1, so the two-byte character after "ab" is 3. The saw shift is
    // half the line height.
    const Case cases[] = {
        {"no guide", TFlashReadTp::frNone, 1, 0, 0, {}},
        {"kind 0 never has one", TFlashReadTp::frSymbol, 0, 0, 0, {}},
        {"symbol before a kind 1 line",
         TFlashReadTp::frSymbol,
         1,
         0,
         0,
         {{40 - 24, 100}, {40 - 8, 108}, {40 - 24, 116}}},
        {"symbol after a kind 2 line",
         TFlashReadTp::frSymbol,
         2,
         0,
         0,
         {{380 + 8, 100}, {380 + 24, 108}, {380 + 8, 116}}},
        {"colour on the first character", TFlashReadTp::frColor, 1, 0, 1, {}},
        {"colour on the last character, a double-byte one", TFlashReadTp::frColor, 2, 0, 3, {}},
        {"saw moves kind 1 left", TFlashReadTp::frSaw, 1, -8, 0, {}},
        {"saw moves kind 2 right", TFlashReadTp::frSaw, 2, 8, 0, {}},
    };
    for (const Case& c : cases) {
        LineGuide guide =
            GuideForLine(c.guide, c.kind, line, g, g.marginLeft, top, CodePage::Running());
        EXPECT_EQ(guide.textShift, c.shift) << c.what;
        EXPECT_EQ(guide.colouredPos, c.colouredPos) << c.what;
        EXPECT_EQ(AsPairs(guide.triangle), c.triangle) << c.what;
    }
}

}  // namespace
}  // namespace vellumar
