// Text read in the wrong encoding still stays inside its column: the wrap rule measures each
// display line as the page then draws it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BookTextFixture.h"
#include "RecordingCanvas.h"
#include "book/CanvasTextMetrics.h"
#include "book/PageRenderer.h"
#include "book/Smoothing.h"
#include "platform/CodePage.h"
#include "platform/Utf8.h"

namespace vellumar {
namespace {

using testing::BookRig;
using testing::RecordingCanvas;

constexpr int kEm = 16;

/// A canvas that measures as a real font does: the bytes become Unicode first, and each
/// character has its own advance. Wide characters and the replacement mark take an em, the em
/// dash too (wider than "W"), combining marks nothing, everything else half an em. Drawing is
/// recorded by the canvas underneath.
class FontLikeCanvas final : public ICanvas {
public:
    int Width() const override { return drawn.Width(); }
    int Height() const override { return drawn.Height(); }
    PixelFormat Format() const override { return drawn.Format(); }
    void SetSize(int width, int height) override { drawn.SetSize(width, height); }
    void FillRect(int left, int top, int right, int bottom, Color color) override {
        drawn.FillRect(left, top, right, bottom, color);
    }
    void Line(Point from, Point to, Color color, int width) override {
        drawn.Line(from, to, color, width);
    }
    void Polygon(const std::vector<Point>& corners, Color fill, Color outline) override {
        drawn.Polygon(corners, fill, outline);
    }
    void SetFont(const FontSpec& font) override { drawn.SetFont(font); }
    const FontSpec& Font() const override { return drawn.Font(); }
    void SetEncoding(const CodePage& page) override { drawn.SetEncoding(page); }
    const CodePage& Encoding() const override { return drawn.Encoding(); }
    Extent TextExtent(std::string_view bytes) override {
        const std::string text = Encoding().ToUtf8(bytes);
        int width = 0;
        for (std::size_t at = 0; at < text.size(); at += Utf8CharLength(text, at)) {
            width += Advance(Utf8CodePoint(text, at));
        }
        return {width, kEm};
    }
    void TextOut(int x, int y, std::string_view bytes, Color text, Color background) override {
        drawn.texts.push_back({x, y, std::string(bytes), text, background, Font()});
        rightmost = std::max(rightmost, x + TextExtent(bytes).cx);
    }
    std::uint8_t* ScanLine(int y) override { return drawn.ScanLine(y); }
    std::unique_ptr<ICanvas> CreateCompatible(int width, int height,
                                              PixelFormat format) const override {
        return drawn.CreateCompatible(width, height, format);
    }

    RecordingCanvas drawn{1, 1};
    int rightmost = 0;

private:
    static int Advance(char32_t code) {
        if (code >= 0x300 && code <= 0x36F) {
            return 0;
        }
        if (code == kReplacementChar || code == 0x2014 || IsWideCodePoint(code)) {
            return kEm;
        }
        return kEm / 2;
    }
};

struct EdgeCase {
    const char* name;
    int codePage;
    std::string line;  ///< bytes as the book holds them
};

std::string Times(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

TEST(PageEdgeTest, TextInAWrongEncodingNeverRunsPastTheColumn) {
    const std::string utf8Chinese = "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB9\xA6";  // 中文书 in UTF-8
    const std::string gbkChinese = "\xD6\xD0\xCE\xC4\xCA\xE9";               // 中文书 in GBK
    const EdgeCase cases[] = {
        // Latin-1 accents before punctuation pair up into no GBK character: a replacement mark
        // and the punctuation, one and a half ems for what a square character would take.
        {"Latin-1 read as GBK", 936, Times("caf\xE9. d\xE9j\xE0, \xE9t\xE9 ", 12)},
        {"UTF-8 Chinese read as GBK", 936, Times(utf8Chinese, 20)},
        {"UTF-8 Chinese read as Big5", 950, Times(utf8Chinese, 20)},
        // Every byte a replacement mark an em wide, where the first guess counts half an em.
        {"GBK read as UTF-8", CodePage::kUtf8, Times(gbkChinese, 30)},
        // A run without spaces of characters wider than "W".
        {"em dashes in Windows-1252", 1252, Times("\x97", 80)},
        {"combining marks in UTF-8", CodePage::kUtf8,
         Times("Ze\xCC\x81\xCC\x88zo\xCC\xB6\xCC\xB7\xCC\xB8 ", 20)},
    };
    constexpr int kColumn = 200;
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CodePage& page = *CodePage::ForNumber(c.codePage);
        const FontSpec body{"Body", -kEm};
        FontLikeCanvas measure;
        CharWidthTable widths = MeasureCharWidths(measure, body, page);
        BookRig rig;
        rig.book.SetEncoding(page);
        rig.book.SetWidths(widths.widths, widths.wide, widths.narrow);
        rig.Load({c.line, c.line}, kColumn, 40);
        ASSERT_GT(rig.book.DisplayLines().size(), 4u);
        ASSERT_EQ(rig.JoinedDisplayLines(), rig.ScreenBytes());

        PageGeometry geometry;
        geometry.width = kColumn + 40;
        geometry.height = 40 * 20 + 60;
        geometry.lineHeight = kEm;
        geometry.lineSpace = 4;
        geometry.pageShows = 1;
        geometry.marginLeft = 20;
        geometry.marginRight = 20;
        geometry.marginTop = 30;
        geometry.marginBottom = 30;
        ASSERT_EQ(geometry.ColumnWidth(), kColumn);
        PageLook look;
        look.font = body;
        look.fontSmooth = false;
        look.showPageCnt = false;
        look.showMargin = false;
        ScreenView screen;
        screen.lines = rig.book.DisplayLines();
        screen.encoding = &page;
        FontLikeCanvas picture;
        Smoothing smoothing(picture);
        PageRenderer(picture, smoothing).Render(geometry, look, screen);
        EXPECT_LE(picture.rightmost, geometry.marginLeft + kColumn);
        // The lines still fill the column: a display line that does not end its paragraph
        // leaves less room than a word.
        const CanvasTextMetrics drawnWidth(measure, body, page);
        for (std::size_t i = 0; i + 1 < screen.lines.size(); ++i) {
            const std::string& line = screen.lines[i];
            if (!line.ends_with("\r\n")) {
                EXPECT_GT(drawnWidth.TextWidth(line), kColumn - 6 * kEm) << "line " << i;
            }
        }
    }
}

TEST(PageEdgeTest, ALeadByteBeforeTheLineBreakIsDrawnAlone) {
    // "café" in Latin-1 read as GBK ends on a lead byte: it is no character with the break.
    RecordingCanvas picture(400, 100);
    Smoothing smoothing(picture);
    PageGeometry geometry;
    geometry.width = 400;
    geometry.height = 100;
    geometry.lineHeight = kEm;
    PageLook look;
    look.font = FontSpec{"Body", -kEm};
    look.fontSmooth = false;
    const std::vector<std::string> lines = {"caf\xE9\r\n"};
    ScreenView screen;
    screen.lines = lines;
    screen.encoding = CodePage::ForNumber(936);
    PageRenderer(picture, smoothing).Render(geometry, look, screen);
    ASSERT_FALSE(picture.texts.empty());
    for (const RecordingCanvas::Text& text : picture.texts) {
        EXPECT_EQ(text.bytes.find_first_of("\r\n"), std::string::npos) << text.bytes;
    }
    EXPECT_EQ(picture.TextsOf("\xE9").size(), 1u);
}

}  // namespace
}  // namespace vellumar
