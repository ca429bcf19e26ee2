#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/Canvas.h"

namespace vellumar {

/// The Qt font for a stored font. Families that Linux desktops lack ("宋体", "MS Sans Serif",
/// ...) are substituted by installed ones (see `InstallFontSubstitutes`).
QFont ToQFont(const FontSpec& font);
/// Maps the Windows families that books and settings name onto installed Linux families; runs
/// once, later calls do nothing.
void InstallFontSubstitutes();
/// A QColor for a 0x00BBGGRR colour.
QColor ToQColor(Color color);

/// A canvas over a QImage: 8-bit gray (text drawn without anti-aliasing, as a glyph mask) or
/// 24-bit RGB with direct scan-line access.
///
/// A character cell is as high as the font's pixel height; accents and descenders that reach
/// beyond it are drawn over what lies there, without painting a background.
///
/// Pages are drawn one character at a time, so each font keeps the widths of the characters it
/// measured and, on an RGB canvas, the anti-aliased ink of each character it drew: a character
/// is rasterised by Qt once and later copied with its colours blended in.
class QtCanvas final : public ICanvas {
public:
    QtCanvas(int width, int height, PixelFormat format = PixelFormat::Rgb24);
    ~QtCanvas() override;

    /// The finished image, for copying to a window or saving; ends any drawing in progress.
    const QImage& Image();

    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    PixelFormat Format() const override { return format_; }
    void SetSize(int width, int height) override;

    void FillRect(int left, int top, int right, int bottom, Color color) override;
    void Line(Point from, Point to, Color color, int width) override;
    void Polygon(const std::vector<Point>& corners, Color fill, Color outline) override;

    void SetFont(const FontSpec& font) override;
    const FontSpec& Font() const override { return font_; }
    void SetEncoding(const CodePage& page) override;
    const CodePage& Encoding() const override { return *encoding_; }
    Extent TextExtent(std::string_view bytes) override;
    void TextOut(int x, int y, std::string_view bytes, Color text, Color background) override;

    std::uint8_t* ScanLine(int y) override;
    std::unique_ptr<ICanvas> CreateCompatible(int width, int height,
                                              PixelFormat format) const override;

private:
    /// Ink of a character beyond its cell (accents, descenders, overhangs), relative to the
    /// cell's top-left corner.
    struct InkDot {
        int row = 0;
        int column = 0;
        std::uint8_t alpha = 0;
    };
    /// A character's ink as Qt draws it: coverage 0..255 over its cell, the ink beyond the
    /// cell, and the cell as last painted, so text in the same colours is a copy of rows.
    struct GlyphInk {
        int advance = 0;
        int cell = 0;
        std::vector<std::uint8_t> coverage;  ///< cell rows of `advance` values
        std::vector<InkDot> outside;
        bool painted = false;
        Color paintedText = 0;
        Color paintedBackground = 0;
        std::vector<std::uint8_t> rgb;  ///< cell rows of `advance` RGB pixels
    };
    /// Each coverage value blended from a background to a text colour, channel by channel.
    struct Blend {
        Color text = 0;
        Color background = 0;
        bool valid = false;
        std::array<std::array<std::uint8_t, 3>, 256> steps{};
    };
    /// What one font has measured and drawn so far.
    struct FontCache {
        FontCache(const QFont& qfont, QPaintDevice* device);
        QFont font;
        QFontMetrics metrics;
        /// The character cell's height: the font's pixel height, as stored fonts mean it. Qt's
        /// line height adds room above and below that ruled pages have no space for.
        int cell = 0;
        /// From the cell's top to the baseline: Qt's ascent less half of that extra room.
        int baseline = 0;
        std::unordered_map<std::uint32_t, Extent> extents;
        std::unordered_map<std::uint32_t, GlyphInk> inks;
    };

    QPainter& Painter();
    void EndPainting();
    /// Forgets converted characters, widths and ink when the code page changed.
    void FollowCodePage();
    /// The bytes as text; single characters are converted once and kept.
    const QString& TextOf(std::string_view bytes);
    GlyphInk& InkOf(std::string_view character);
    /// Blends a character's ink into the RGB image: its cell on `background`, overhangs on
    /// whatever is already there.
    void BlendInk(int x, int y, GlyphInk& ink, Color text, Color background);
    /// Makes `blend_` go from `background` to `text`.
    void PrepareBlend(Color text, Color background);

    PixelFormat format_;
    QImage image_;
    std::unique_ptr<QPainter> painter_;
    FontSpec font_;
    std::unordered_map<std::string, std::unique_ptr<FontCache>> fonts_;
    FontCache* current_ = nullptr;
    std::unordered_map<std::uint32_t, QString> characters_;
    const CodePage* encoding_ = &CodePage::Running();
    int charactersPage_ = 0;
    QString scratch_;
    Blend blend_;
};

}  // namespace vellumar
