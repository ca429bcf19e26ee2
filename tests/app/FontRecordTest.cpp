#include <gtest/gtest.h>

#include "app/FontRecord.h"
#include "app/QtFont.h"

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
}

}  // namespace
}  // namespace vellumar
