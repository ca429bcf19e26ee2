/*
 * Checks QtCanvas text metrics and drawing by reading its pixels back from the scan lines. A text
 * cell must be as high as the font's pixel size, and widths must come back unchanged after
 * switching fonts. TextOut must fill its cell with the background colour and nothing else, while
 * glyph ink may still reach below the cell.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/qt/QtCanvas.h"

namespace vellumar {
namespace {

// Reads three bytes per pixel starting at 3 * x, so x must lie within the canvas width.
Color PixelAt(QtCanvas& canvas, int x, int y) {
    const std::uint8_t* row = canvas.ScanLine(y);
    return MakeColor(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
}

// The first test pairs this height of -20 with 20-pixel-high cells.
const FontSpec kBody{"DejaVu Sans", -20};

TEST(QtCanvasTest, ACellIsAsHighAsTheFontsPixelHeight) {
    QtCanvas canvas(100, 60);
    canvas.SetFont(kBody);
    EXPECT_EQ(canvas.TextExtent("A").cy, 20);
    EXPECT_EQ(canvas.TextExtent("\xD6\xD0").cy, 20);
    EXPECT_GT(canvas.TextExtent("\xD6\xD0").cx, canvas.TextExtent("i").cx);
}

TEST(QtCanvasTest, WidthsSurviveSwitchingBetweenFonts) {
    QtCanvas canvas(100, 60);
    canvas.SetFont(kBody);
    const int wide = canvas.TextExtent("W").cx;
    canvas.SetFont(FontSpec{"DejaVu Sans", -10});
    const int small = canvas.TextExtent("W").cx;
    canvas.SetFont(kBody);
    EXPECT_EQ(canvas.TextExtent("W").cx, wide);
    EXPECT_LT(small, wide);
}

TEST(QtCanvasTest, TextPaintsItsCellAndDescendersReachBelowIt) {
    QtCanvas canvas(100, 80);
    canvas.FillRect(0, 0, 100, 80, 0x0000FF);  // red underneath
    canvas.SetFont(kBody);
    const Extent cell = canvas.TextExtent("g");
    canvas.TextOut(10, 10, "g", 0x000000, 0xFFFFFF);

    EXPECT_EQ(PixelAt(canvas, 10, 10), 0xFFFFFFu) << "the cell's corner is background";
    EXPECT_EQ(PixelAt(canvas, 9, 10), 0x0000FFu) << "left of the cell stays";
    // Six pixels below the cell at its right edge is still the fill colour, so no background is
    // painted outside the cell.
    EXPECT_EQ(PixelAt(canvas, 10 + cell.cx - 1, 10 + cell.cy + 6), 0x0000FFu)
        << "no background below the cell";
    bool inkBelow = false;
    for (int x = 10; x < 10 + cell.cx; ++x) {
        Color below = PixelAt(canvas, x, 10 + cell.cy);
        inkBelow = inkBelow || (below != 0x0000FFu && RedOf(below) < 0xFF);
    }
    EXPECT_TRUE(inkBelow) << "the tail of the g";

    // The same character drawn twice in other colours looks the same, colours swapped.
    QtCanvas again(100, 80);
    again.SetFont(kBody);
    again.TextOut(10, 10, "g", 0xFFFFFF, 0x000000);
    // Only the red channel is compared. A value r in the black-on-white drawing must be 255 - r in
    // the white-on-black one, so antialiased edges must mirror too: 64 must pair with 191.
    bool inverted = true;
    for (int x = 10; x < 10 + cell.cx; ++x) {
        for (int y = 10; y < 10 + cell.cy; ++y) {
            inverted =
                inverted && RedOf(PixelAt(again, x, y)) == 255 - RedOf(PixelAt(canvas, x, y));
        }
    }
    EXPECT_TRUE(inverted);
}

}  // namespace
}  // namespace vellumar
