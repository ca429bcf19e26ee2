#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingCanvas.h"
#include "book/BookColors.h"
#include "book/BookTitle.h"
#include "book/CanvasTextMetrics.h"
#include "book/PageRenderer.h"
#include "book/Smoothing.h"
#include "platform/CodePage.h"

namespace vellumar {
namespace {

using testing::RecordingCanvas;

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// A screen of fixed-width text: 16-pixel font, so ASCII is 8 and GBK 16 pixels wide.
struct RenderFixture : ::testing::Test {
    RenderFixture() {
        geometry.width = kWidth;
        geometry.height = kHeight;
        geometry.lineHeight = 16;
        geometry.lineSpace = 4;
        geometry.pageShows = 1;
        geometry.marginLeft = 20;
        geometry.marginRight = 20;
        geometry.marginTop = 30;
        geometry.marginBottom = 30;
        look.font = FontSpec{"Body", -16};
        look.titleFont = FontSpec{"Title", -12};
        look.fontSmooth = false;
        screen.lines = lines;
    }

    std::string Render() {
        screen.lines = lines;
        screen.kinds = kinds;
        screen.marks = marks;
        return renderer.Render(geometry, look, screen);
    }

    RecordingCanvas picture{1, 1};
    Smoothing smoothing{picture};
    PageRenderer renderer{picture, smoothing};
    PageGeometry geometry;
    PageLook look;
    ScreenView screen;
    std::vector<std::string> lines;
    std::vector<int> kinds;
    std::vector<TextAttr> marks;
};

TEST(BookColorsTest, MixShadeAndRamp) {
    EXPECT_EQ(MixColor(0xFFFFFF, MarkPenColor(0)), 0x00FFFFu);
    EXPECT_EQ(MixColor(0xAAFFFF, MarkPenColor(1)), 0xAAE0C0u);  // red C0, green E0, blue AA
    EXPECT_EQ(MixColor(MarkPenColor(0), MarkPenColor(1)), 0x00E0C0u);
    EXPECT_EQ(ShadeColor(0xAAFFFF), MakeColor(25, 25, 17));
    EXPECT_EQ(ShadeTimes(0xFFFFFF, 6), MakeColor(150, 150, 150));

    Ramp ramp = Ramp::Between(0xFFFFFF, 0x000000);
    EXPECT_EQ(ramp.At(0), 0xFFFFFFu);
    EXPECT_EQ(ramp.At(1), MakeColor(227, 227, 227));  // 255 - 255/9, truncated towards zero
    EXPECT_EQ(ramp.At(9), 0x000000u);
    Ramp rising = Ramp::Between(0x000000, 0xFFFFFF);
    EXPECT_EQ(rising.At(1), MakeColor(28, 28, 28));
}

TEST(BookTitleTest, NameWithoutFoldersAndExtension) {
    struct Case {
        const char* title;
        const char* shown;
    };
    const Case cases[] = {
        {"/home/reader/books/story.txt", "story"},
        {"story", "story"},
        {"/books/archive.zip|poems\\tang.txt", "tang"},
        {"C:\\books\\old.tale.txt", "old.tale"},
        {"/home/reader/.notes", ".notes"},
        {"/home/reader/folder/", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TitleFromPath(c.title), c.shown) << c.title;
    }
}

TEST(MeasureCharsTest, WideWidthFromASquareCharacterOrTheWidestByte) {
    RecordingCanvas canvas(1, 1);
    const FontSpec body{"Body", -16};
    CharWidthTable gbk = MeasureCharWidths(canvas, body, CodePage::Running());
    EXPECT_EQ(gbk.widths['a'], 8);
    EXPECT_EQ(gbk.widths[0xB0], 8);  // a lead byte alone is measured as one byte
    EXPECT_EQ(gbk.wide, 16);         // "永"

    ASSERT_TRUE(CodePage::SetRunning(1252));
    CharWidthTable western = MeasureCharWidths(canvas, body, CodePage::Running());
    CodePage::SetRunning(936);
    EXPECT_EQ(western.wide, 8) << "no double-byte characters: the widest single byte";
}

TEST_F(RenderFixture, OnePageBindingAndLeafEdges) {
    struct Case {
        Color paper;
        int x;
        Color expected;
    };
    const Color white = 0xFFFFFF;
    const Case cases[] = {
        {white, 0, 0x000000},
        {white, 1, MakeColor(150, 150, 150)},
        {white, 2, MakeColor(150, 150, 150)},
        {white, 3, MakeColor(175, 175, 175)},
        {white, 5, MakeColor(200, 200, 200)},  // the wider stripe covers the narrower one
        {white, 8, MakeColor(200, 200, 200)},
        {white, 9, MakeColor(225, 225, 225)},
        {white, 13, MakeColor(225, 225, 225)},
        {white, 14, white},
        {white, kWidth - 1, 0x000000},
        {white, kWidth - 2, 0x000000},
        {white, kWidth - 3, white},
        {white, kWidth - 15, 0x000000},
        {0x000000, 0, 0x000000},           // black paper: the binding line stays black ...
        {0x000000, kWidth - 1, 0xFFFFFF},  // ... and the leaf edges turn white
        {0x000000, kWidth - 15, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        look.paperColor = c.paper;
        look.showLines = false;
        look.showMargin = false;
        Render();
        EXPECT_EQ(picture.Pixel(c.x, kHeight / 2), c.expected)
            << "paper " << c.paper << " x " << c.x;
    }
}

TEST_F(RenderFixture, TwoPageBindingAtTheCentre) {
    geometry.pageShows = 2;
    look.showLines = false;
    look.showMargin = false;
    Render();
    const int c = kWidth / 2;
    const Color s6 = MakeColor(150, 150, 150);
    const Color s7 = MakeColor(175, 175, 175);
    const Color s9 = MakeColor(225, 225, 225);
    // Leftwards the stripes overlap: the 3-pixel stripe at c - 3 covers c - 4 .. c - 2 and is
    // drawn after the 2-pixel one at c - 1, so only c - 1 keeps the lightest shade.
    struct Case {
        int x;
        Color expected;
    };
    const Case cases[] = {
        {1, 0},
        {2, 0},
        {3, 0xFFFFFF},
        {15, 0},
        {c, 0},
        {c - 2, s7},
        {c - 1, s6},
        {c - 12, s9},
        {c - 13, 0xFFFFFF},
        {c + 1, s6},
        {c + 2, s6},
        {c + 13, s9},
        {c + 14, 0xFFFFFF},
        {kWidth - 1, 0},
        {kWidth - 15, 0},
    };
    for (const Case& cs : cases) {
        EXPECT_EQ(picture.Pixel(cs.x, kHeight / 2), cs.expected) << "x " << cs.x;
    }
    // The top and bottom borders, drawn up to the last pixel but one.
    EXPECT_EQ(picture.Pixel(c + 50, 0), 0u);
    EXPECT_EQ(picture.Pixel(c + 50, kHeight - 1), 0u);
}

TEST_F(RenderFixture, RulesAndHeaderRule) {
    lines = {"ab\r\n"};
    Render();
    const int perPage = geometry.LinesPerPage();
    std::vector<int> rules;
    std::vector<int> headers;
    for (const auto& stroke : picture.strokes) {
        if (stroke.color == look.lineColor) {
            rules.push_back(stroke.from.y);
            EXPECT_EQ(stroke.from.x, 20);
            EXPECT_EQ(stroke.to.x, 20 + geometry.ColumnWidth());
        } else if (stroke.color == look.marginColor) {
            headers.push_back(stroke.from.y);
        }
    }
    // First rule at cell height + top margin - spacing - line height; one more than the lines.
    ASSERT_EQ(static_cast<int>(rules.size()), perPage + 1);
    EXPECT_EQ(rules[0], 16 + 30 - 4 - 16);
    EXPECT_EQ(rules[1], rules[0] + 20);
    // Under text line 0 (top 30) the rule lies at the bottom of its cell.
    EXPECT_EQ(rules[1], 30 + 16);
    EXPECT_EQ(headers, std::vector<int>{rules[0] - 1});

    picture.strokes.clear();
    geometry.lineSpace = -1;
    Render();
    for (const auto& stroke : picture.strokes) {
        EXPECT_NE(stroke.color, look.lineColor) << "no ruled lines with a negative spacing";
    }
}

TEST_F(RenderFixture, CharactersPlacedOneByOneWithoutLineBreaks) {
    look.showMargin = false;  // only the body text is drawn
    lines = {"a\xB0\xA1z\r\n", "\r\n", "q"};
    Render();
    ASSERT_EQ(picture.texts.size(), 4u);
    EXPECT_EQ(picture.texts[0].bytes, "a");
    EXPECT_EQ(picture.texts[0].x, 20);
    EXPECT_EQ(picture.texts[0].y, 30);
    EXPECT_EQ(picture.texts[1].bytes, "\xB0\xA1");  // a double-byte character as one
    EXPECT_EQ(picture.texts[1].x, 28);
    EXPECT_EQ(picture.texts[2].bytes, "z");
    EXPECT_EQ(picture.texts[2].x, 44);
    EXPECT_EQ(picture.texts[3].bytes, "q");
    EXPECT_EQ(picture.texts[3].y, 30 + 2 * 20);
}

TEST_F(RenderFixture, SecondPageTakesTheFollowingLines) {
    geometry.pageShows = 2;
    const int perPage = geometry.LinesPerPage();
    for (int i = 0; i <= perPage; ++i) {
        lines.push_back(std::string(1, static_cast<char>('a' + i)) + "\r\n");
    }
    Render();
    auto right = picture.TextsOf(std::string(1, static_cast<char>('a' + perPage)));
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0].x, kWidth / 2 + geometry.marginRight);
    EXPECT_EQ(right[0].y, geometry.marginTop);
}

TEST_F(RenderFixture, MarkColoursBehindText) {
    look.showMargin = false;  // only the body text is drawn
    lines = {"abcd"};
    marks = {{0, 0, 0, 2, 4}, {1, 0, 0, 3, 5}};  // yellow on b, c; blue on c, d
    Render();
    ASSERT_EQ(picture.texts.size(), 4u);
    EXPECT_EQ(picture.texts[0].background, 0xFFFFFFu);
    EXPECT_EQ(picture.texts[1].background, 0x00FFFFu);
    EXPECT_EQ(picture.texts[2].background, 0x00E0C0u);  // both marks: their AND
    EXPECT_EQ(picture.texts[3].background, 0xFFE0C0u);

    picture.texts.clear();
    look.paperColor = 0xAAFFFF;
    marks = {{1, 0, 0, 1, 2}};
    Render();
    EXPECT_EQ(picture.texts[0].background, 0xAAE0C0u);
    EXPECT_EQ(picture.texts[1].background, 0xAAFFFFu);
}

TEST_F(RenderFixture, FindHitAndSelectionLook) {
    lines = {"abcdef\r\n", "ghij"};
    screen.foundOnPage = true;
    screen.foundLine = 0;
    screen.foundChar = 1;  // 0-based: "bc"
    screen.foundLength = 2;
    screen.selection = {true, 0, 5, 1, 2};  // "ef", the line break, "g"
    std::string selected = Render();
    EXPECT_EQ(selected, "ef\r\ng");
    auto lookOf = [&](const char* bytes) { return picture.TextsOf(bytes).at(0); };
    EXPECT_EQ(lookOf("a").background, 0xFFFFFFu);
    EXPECT_EQ(lookOf("b").background, 0xFF0000u);
    EXPECT_EQ(lookOf("b").text, 0xFFFFFFu);
    EXPECT_EQ(lookOf("c").background, 0xFF0000u);
    EXPECT_EQ(lookOf("d").background, 0xFFFFFFu);
    EXPECT_EQ(lookOf("e").background, 0xFF0000u);
    EXPECT_EQ(lookOf("g").background, 0xFF0000u);
    EXPECT_EQ(lookOf("h").background, 0xFFFFFFu);
    EXPECT_EQ(lookOf("h").text, 0x000000u);  // back to the body colours

    picture.texts.clear();
    look.font.color = 0xFFFFFF;  // white text turns black on the highlight
    look.paperColor = 0x000000;
    Render();
    EXPECT_EQ(lookOf("b").text, 0x000000u);
    EXPECT_EQ(lookOf("a").text, 0xFFFFFFu);

    screen.selection.visible = false;
    EXPECT_EQ(Render(), "");
}

TEST_F(RenderFixture, PageNumbersInOneAndTwoPageView) {
    look.showPageCnt = true;
    screen.curPage = 3;
    Render();
    const int top = geometry.LineTop(geometry.LinesPerPage());
    const int column = geometry.ColumnWidth();
    const int l = geometry.lineHeight;
    // The number's font is three quarters of the body's size: 16 px is 12 pt, 9 pt is 12 px.
    auto numberX = [&](const char* digit) {
        auto drawn = picture.TextsOf(digit);
        EXPECT_EQ(drawn.size(), 1u) << digit;
        EXPECT_EQ(drawn.at(0).font.height, -12);
        EXPECT_EQ(drawn.at(0).y, top);
        return drawn.at(0).x;
    };
    // "- 3 -" is five characters of 6 pixels, ending at x + C - L.
    EXPECT_EQ(numberX("3"), 20 + column - l - 30 + 12);

    picture.texts.clear();
    geometry.pageShows = 2;
    Render();
    const int rightColumn = kWidth / 2 + geometry.marginRight;
    EXPECT_EQ(numberX("5"), 20 + l + 12);
    EXPECT_EQ(numberX("6"), rightColumn + geometry.ColumnWidth() - l - 30 + 12);
}

TEST_F(RenderFixture, TitleCentredAboveTheColumn) {
    look.title = "/home/reader/books/story.txt";
    Render();
    auto s = picture.TextsOf("s");
    ASSERT_EQ(s.size(), 1u);
    // Title font -12: 9 pt, so T = 12; "story" is 5 x 6 pixels.
    EXPECT_EQ(s[0].x, 20 + (geometry.ColumnWidth() - 30) / 2);
    EXPECT_EQ(s[0].y, 30 - 4 - 12 - 3);
    EXPECT_EQ(s[0].font.family, "Title");
    EXPECT_TRUE(picture.TextsOf("t").size() == 1u && picture.TextsOf(".").empty());

    picture.texts.clear();
    look.marginPosition = 0;
    Render();
    EXPECT_TRUE(picture.TextsOf("s").empty());
}

TEST_F(RenderFixture, ReadingGuides) {
    lines = {"ab\r\n", "cd\r\n", "ef\r\n"};
    kinds = {0, 2, 1};
    look.guide = TFlashReadTp::frColor;
    Render();
    EXPECT_EQ(picture.TextsOf("a")[0].text, 0x000000u);
    EXPECT_EQ(picture.TextsOf("d")[0].text, 0x0000FFu);  // kind 2: its last character
    EXPECT_EQ(picture.TextsOf("e")[0].text, 0x0000FFu);  // kind 1: its first character
    EXPECT_EQ(picture.TextsOf("f")[0].text, 0x000000u);

    picture.texts.clear();
    look.guide = TFlashReadTp::frSaw;
    Render();
    EXPECT_EQ(picture.TextsOf("a")[0].x, 20);
    EXPECT_EQ(picture.TextsOf("c")[0].x, 20 + 8);
    EXPECT_EQ(picture.TextsOf("e")[0].x, 20 - 8);

    look.guide = TFlashReadTp::frSymbol;
    Render();
    ASSERT_EQ(picture.shapes.size(), 2u);
    EXPECT_EQ(picture.shapes[0].fill, 0x000000u);
}

TEST_F(RenderFixture, SmoothedSelectionShowsWhiteGlyphOnBlueWithRampShades) {
    look.fontSmooth = true;
    lines = {"\xB0\xA1"};  // one 16 x 16 character at (20, 30)
    screen.selection = {true, 0, 1, 0, 3};
    Render();
    EXPECT_EQ(picture.Pixel(19, 29), 0xFF0000u);  // ramp 0: the cell's border is background
    EXPECT_EQ(picture.Pixel(27, 37), 0xFFFFFFu);  // ramp 9 inside the glyph: white ink
    Color edge = picture.Pixel(20, 37);           // the glyph's rim samples part of its ink
    EXPECT_NE(edge, 0xFF0000u);
    EXPECT_NE(edge, 0xFFFFFFu);
    Ramp highlight = Ramp::Between(0xFF0000, 0xFFFFFF);
    bool onRamp = false;
    for (int k = 1; k < 9; ++k) {
        onRamp = onRamp || highlight.At(k) == edge;
    }
    EXPECT_TRUE(onRamp);
    EXPECT_TRUE(picture.texts.empty()) << "smoothed text never goes through text output";
}

TEST_F(RenderFixture, GlyphCoverageComputedOncePerFontAndCharacter) {
    look.fontSmooth = true;
    look.showMargin = false;  // the title's glyphs would be cached too
    lines = {"\xB0\xA1\xB0\xA1\xB0\xA2", "\xB0\xA1"};
    Render();
    EXPECT_EQ(smoothing.CachedGlyphs(), 2u);
    Render();
    look.paperColor = 0xAAFFFF;  // another colour reuses the counts
    Render();
    EXPECT_EQ(smoothing.CachedGlyphs(), 2u);
    look.font.height = -20;
    Render();
    EXPECT_EQ(smoothing.CachedGlyphs(), 4u);
}

TEST(SmoothingTest, AHugeFontIsSampledAtABoundedSizeAndStillInksItsCell) {
    // Heights that once asked for a scratch bitmap of gigabytes (and crashed when it could not
    // be made) or of terabytes.
    for (int height : {-2000000, 2000000, -20000}) {
        RecordingCanvas picture(120, 80);
        Smoothing smoothing{picture};
        const FontSpec font{"Body", height};
        picture.SetFont(font);
        smoothing.SetFont(font);
        smoothing.SetColors(0xFFFFFF, 0x000000);
        smoothing.DrawChar(picture, 10, 10, "\xB0\xA1");
        EXPECT_LE(smoothing.GlyphSide(), 4000) << height;
        // The character covers the whole picture from its cell's corner on.
        EXPECT_EQ(picture.Pixel(60, 40), 0x000000u) << height;
        EXPECT_EQ(picture.Pixel(5, 5), 0xFFFFFFu) << height;
    }
}

TEST(SmoothingTest, OrdinaryFontsKeepTheirSampleSize) {
    RecordingCanvas picture(1, 1);
    Smoothing smoothing{picture};
    smoothing.SetFont(FontSpec{"Body", -16});
    EXPECT_EQ(smoothing.GlyphSide(), 2 * 36 + 9);  // 12 points, sampled at 36
    smoothing.SetFont(FontSpec{"Body", -400});
    EXPECT_EQ(smoothing.GlyphSide(), 2 * 900 + 9);
}

}  // namespace
}  // namespace vellumar
