/*
 * Checks the comma-separated text form in which FontSpec values are stored. It covers the exact
 * strings of the two default fonts, a round trip through FontToString and StringToFont, and the
 * malformed inputs that StringToFont rejects with an empty optional.
 */
#include <gtest/gtest.h>

#include "app/FontSpec.h"

namespace vellumar {
namespace {

TEST(FontSpecTest, DefaultsAndTheirStoredForm) {
    EXPECT_EQ(FontToString(DefaultTextFont()), "Tahoma,1,0,-16,0,0,0,0");
    EXPECT_EQ(FontToString(WindowFont()), "Tahoma,1,0,-11,0,0,0,0");
}

TEST(FontSpecTest, StoredFormRoundTrips) {
    FontSpec font{"WenQuanYi Micro Hei", 134, -16777201, 24, true, false, true, true};
    EXPECT_EQ(FontToString(font), "WenQuanYi Micro Hei,134,-16777201,24,1,0,1,1");
    // The round trip compares with FontSpec's operator==, so every one of the eight fields,
    // including the four style flags, must come back unchanged.
    EXPECT_EQ(StringToFont(FontToString(font)), font);
}

TEST(FontSpecTest, ReadingTheStoredForm) {
    struct Case {
        const char* text;
        std::optional<FontSpec> expected;
    };
    const Case cases[] = {
        {"Tahoma,1,0,-16,0,0,0,0", DefaultTextFont()},
        // Only "1" turns a style on.
        {"Arial,0,255,-12,2,yes,1,", FontSpec{"Arial", 0, 255, -12, false, false, true, false}},
        // The character set keeps its lowest eight bits; further fields are ignored.
        {"Arial,390,$FF,12,1,1,1,1,extra", FontSpec{"Arial", 134, 255, 12, true, true, true, true}},
        {"Tahoma,1,0,-16,0,0,0", std::nullopt},
        {"Tahoma", std::nullopt},
        {"", std::nullopt},
        {"Tahoma,one,0,-16,0,0,0,0", std::nullopt},
        {"Tahoma,1,black,-16,0,0,0,0", std::nullopt},
        {"Tahoma,1,0,,0,0,0,0", std::nullopt},
    };
    for (const Case& c : cases) {
        // Streaming the input text names the failing case, because every case in the loop reports
        // the same source location.
        EXPECT_EQ(StringToFont(c.text), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace vellumar
