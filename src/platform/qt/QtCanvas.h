#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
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
    Extent TextExtent(std::string_view bytes) override;
    void TextOut(int x, int y, std::string_view bytes, Color text, Color background) override;

    std::uint8_t* ScanLine(int y) override;
    std::unique_ptr<ICanvas> CreateCompatible(int width, int height,
                                              PixelFormat format) const override;

private:
    QPainter& Painter();
    void EndPainting();
    /// Forgets converted characters and their widths when the running code page changed.
    void FollowCodePage();
    /// The bytes as text; single characters are converted once and kept.
    const QString& TextOf(std::string_view bytes);

    PixelFormat format_;
    QImage image_;
    std::unique_ptr<QPainter> painter_;
    FontSpec font_;
    QFont qfont_;
    std::optional<QFontMetrics> metrics_;
    std::unordered_map<std::uint16_t, QString> characters_;
    int charactersPage_ = 0;
    std::unordered_map<std::uint16_t, Extent> extents_;
    QString scratch_;
};

}  // namespace vellumar
