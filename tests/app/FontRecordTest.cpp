#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "app/FontRecord.h"
#include "app/QtFont.h"
#include "reader/VMBook.h"

namespace vellumar {
namespace {

TEST(FontRecordTest, DefaultsAndTheirStoredForm) {
    EXPECT_EQ(FontToString(DefaultTextFont()), "Tahoma,1,0,-16,0,0,0,0");
    EXPECT_EQ(FontToString(WindowFont()), "Tahoma,1,0,-11,0,0,0,0");
}

TEST(FontRecordTest, StoredFormRoundTrips) {
    FontRecord font{"WenQuanYi Micro Hei", 134, -16777201, 24, true, false, true, true};
    EXPECT_EQ(FontToString(font), "WenQuanYi Micro Hei,134,-16777201,24,1,0,1,1");
    EXPECT_EQ(StringToFont(FontToString(font)), font);
}

TEST(FontRecordTest, ReadingTheStoredForm) {
    struct Case {
        const char* text;
        std::optional<FontRecord> expected;
    };
    const Case cases[] = {
        {"Tahoma,1,0,-16,0,0,0,0", DefaultTextFont()},
        // Only "1" turns a style on.
        {"Arial,0,255,-12,2,yes,1,", FontRecord{"Arial", 0, 255, -12, false, false, true, false}},
        // The character set keeps its lowest eight bits; further fields are ignored.
        {"Arial,390,$FF,12,1,1,1,1,extra",
         FontRecord{"Arial", 134, 255, 12, true, true, true, true}},
        {"Tahoma,1,0,-16,0,0,0", std::nullopt},
        {"Tahoma", std::nullopt},
        {"", std::nullopt},
        {"Tahoma,one,0,-16,0,0,0,0", std::nullopt},
        {"Tahoma,1,black,-16,0,0,0,0", std::nullopt},
        {"Tahoma,1,0,,0,0,0,0", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringToFont(c.text), c.expected) << c.text;
    }
}

TEST(FontRecordTest, WindowEdgeKeepsStylesAndSize) {
    FontRecord stored{"Arial", 134, 255, -20, true, false, true, true};
    QFont qfont = ToQFont(stored);
    EXPECT_EQ(qfont.pixelSize(), 20);
    EXPECT_TRUE(qfont.bold() && qfont.underline() && qfont.strikeOut());
    EXPECT_FALSE(qfont.italic());
    // What Qt cannot carry (character set, colour) comes back from the font replaced.
    EXPECT_EQ(FromQFont(qfont, stored), stored);

    FontRecord cell = stored;
    cell.height = 20;  // a cell height: the characters take about four fifths of it
    EXPECT_EQ(ToQFont(cell).pixelSize(), 16);
    EXPECT_EQ(FromQFont(ToQFont(cell), cell).height, -16);

    QFont typed = qfont;
    typed.setPixelSize(5000);  // a size typed into the font dialog
    EXPECT_EQ(FromQFont(typed, stored).height, -256);

    FontSpec canvasFont = ToCanvasFont(stored);
    EXPECT_EQ(canvasFont.family, "Arial");
    EXPECT_EQ(canvasFont.height, -20);
    EXPECT_EQ(canvasFont.color, 255u);
    EXPECT_TRUE(canvasFont.bold);
    EXPECT_TRUE(canvasFont.underline);
    EXPECT_TRUE(canvasFont.strikeout);
}

/// The rows of the first text line, counted from the cell's top, that hold ink between the two
/// words of "a    b", where a plain font draws nothing.
std::vector<int> InkedRowsBetweenWords(TVMBook& book) {
    book.RenderIfDirty();
    const QImage& picture = book.Picture().Image();
    const int top = book.MarginTop();
    const int gapLeft = book.MarginLeft() + 2 * book.LineHeight() / 3 + 2;
    std::vector<int> rows;
    for (int row = 0; row < book.LineHeight() + 4; ++row) {
        for (int x = gapLeft; x < gapLeft + book.LineHeight() / 2; ++x) {
            if (picture.pixelColor(x, top + row).red() < 128) {
                rows.push_back(row);
                break;
            }
        }
    }
    return rows;
}

// The font dialogs store underline and strikeout in the font string; the book draws them, with
// and without smoothing, and a plain font of the same family and size after them stays plain.
TEST(FontRecordTest, UnderlineAndStrikeoutAreDrawnInTheBook) {
    TVMBook book;
    book.SetPageShows(1);
    book.SetShowLines(false);
    book.SetShowMargin(false);
    book.resize(400, 200);
    book.SetLayoutEnabled(true);
    book.SetLines({"a    b"});
    FontRecord plain{"DejaVu Sans", 1, 0, -20, false, false, false, false};
    FontRecord underline = plain;
    underline.underline = true;
    FontRecord strikeout = plain;
    strikeout.strikeout = true;
    for (const bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smoothed" : "not smoothed");
        book.SetFontSmooth(smooth);
        book.SetFont(ToCanvasFont(plain));
        EXPECT_TRUE(InkedRowsBetweenWords(book).empty());

        book.SetFont(ToCanvasFont(underline));
        const std::vector<int> under = InkedRowsBetweenWords(book);
        ASSERT_FALSE(under.empty());
        EXPECT_GT(under.front(), book.LineHeight() * 2 / 3) << "a line under the text";

        book.SetFont(ToCanvasFont(strikeout));
        const std::vector<int> through = InkedRowsBetweenWords(book);
        ASSERT_FALSE(through.empty());
        EXPECT_GT(through.front(), book.LineHeight() / 4) << "a line through the text";
        EXPECT_LT(through.back(), book.LineHeight() * 3 / 4);

        book.SetFont(ToCanvasFont(plain));
        EXPECT_TRUE(InkedRowsBetweenWords(book).empty()) << "plain again";
    }
}

}  // namespace
}  // namespace vellumar
