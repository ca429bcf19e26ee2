/*
 * Implements a canvas over a QImage. Shapes and multi-character text go through a QPainter that
 * Painter creates on first use. On Rgb24 canvases, single characters skip the painter: their
 * anti-aliased coverage is rasterised once per font and then blended straight into scan lines.
 * Each distinct font gets a FontCache holding its metrics, character widths and ink, keyed by the
 * properties that change ink. Byte strings are converted to text through the current code page,
 * and every cache keyed by byte codes is dropped when that page's number changes. Code that writes
 * pixels directly calls EndPainting first, and the next painter call opens a new painter with the
 * current font.
 */
#include "platform/qt/QtCanvas.h"

#include <QPolygon>
#include <algorithm>
#include <cstdlib>

#include "platform/CodePage.h"
#include "platform/qt/QtTextMetrics.h"

namespace vellumar {
namespace {

// Gray8 maps to Grayscale8 and every other format to RGB888, the three-bytes-per-pixel layout that
// BlendInk writes into.
QImage::Format ImageFormat(PixelFormat format) {
    return format == PixelFormat::Gray8 ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
}

// A character's bytes, up to four, as one key.
std::uint32_t CharCode(std::string_view bytes) {
    // Packs the bytes big-endian, so "\xB0\xA1" gives 0xB0A1; bytes past the fourth are ignored.
    std::uint32_t code = 0;
    for (char byte : bytes.substr(0, 4)) {
        code = code << 8 | static_cast<std::uint8_t>(byte);
    }
    return code;
}

bool IsOneCharacter(std::string_view bytes, const CodePage& page) {
    // A single byte always counts as one character; otherwise the page must say the first
    // character spans every byte. Empty input is not a character.
    return bytes.size() == 1 || (!bytes.empty() && page.CharLength(bytes, 0) == bytes.size());
}

// The cache key: everything of a font that changes a character's ink, not its colour. Underline
// and strikeout are drawn with each character, so they are part of its ink.
std::string FontKey(const FontSpec& font) {
    // The '\x1f' keeps a family name that ends in digits from running into the height: family
    // "Song" at height 16, bold, gives "Song\x1f16b". Colour is left out.
    return font.family + '\x1f' + std::to_string(font.height) + (font.bold ? "b" : "") +
           (font.italic ? "i" : "") + (font.fixedPitch ? "f" : "") + (font.underline ? "u" : "") +
           (font.strikeout ? "s" : "");
}

}  // namespace

void InstallFontSubstitutes() {
    // A function-local static runs the lambda once, even when several threads call at the same
    // time.
    static const bool installed = [] {
        const QString cjk = QStringLiteral("WenQuanYi Micro Hei");
        for (const char* family :
             {"宋体", "新宋体", "SimSun", "NSimSun", "黑体", "SimHei", "楷体_GB2312", "仿宋_GB2312",
              "细明体", "新细明体", "MingLiU", "PMingLiU"}) {
            QFont::insertSubstitution(QString::fromUtf8(family), cjk);
        }
        // Latin families get DejaVu Sans first and the CJK family second, so characters DejaVu
        // Sans lacks can still be found.
        for (const char* family : {"MS Sans Serif", "Tahoma", "Arial", "Microsoft Sans Serif"}) {
            QFont::insertSubstitution(QString::fromUtf8(family), QStringLiteral("DejaVu Sans"));
            QFont::insertSubstitution(QString::fromUtf8(family), cjk);
        }
        return true;
    }();
    (void)installed;
}

QFont ToQFont(const FontSpec& font) {
    InstallFontSubstitutes();
    QFont qfont(QString::fromStdString(font.family));
    // A negative height is taken by its size, and zero becomes one pixel.
    qfont.setPixelSize(std::max(1, std::abs(font.height)));
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    qfont.setFixedPitch(font.fixedPitch);
    qfont.setUnderline(font.underline);
    qfont.setStrikeOut(font.strikeout);
    return qfont;
}

QColor ToQColor(Color color) {
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

QtCanvas::QtCanvas(int width, int height, PixelFormat format)
    : format_(format), image_(std::max(width, 1), std::max(height, 1), ImageFormat(format)) {
    image_.fill(Qt::white);
    // Leaves current_ set from the start, so the text methods always have a font cache to read.
    SetFont(FontSpec{});
}

QtCanvas::~QtCanvas() {
    EndPainting();
}

const QImage& QtCanvas::Image() {
    EndPainting();
    return image_;
}

void QtCanvas::SetSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == image_.width() && height == image_.height()) {
        return;
    }
    EndPainting();
    // The new image is not filled, and pixels from the old image are not carried over.
    image_ = QImage(width, height, ImageFormat(format_));
}

QPainter& QtCanvas::Painter() {
    if (!painter_) {
        // The painter draws on image_ until EndPainting destroys it; it starts with the current
        // font because a font set while no painter existed was only recorded in current_.
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setFont(current_->font);
    }
    return *painter_;
}

void QtCanvas::EndPainting() {
    painter_.reset();
}

void QtCanvas::FillRect(int left, int top, int right, int bottom, Color color) {
    // Right and bottom are exclusive; an empty or inverted rectangle draws nothing.
    if (right > left && bottom > top) {
        Painter().fillRect(QRect(left, top, right - left, bottom - top), ToQColor(color));
    }
}

void QtCanvas::Line(Point from, Point to, Color color, int width) {
    width = std::max(width, 1);
    if (from.y == to.y) {
        // Covers `from` and stops short of `to`. From x 10 to x 4 gives left 5 and right 11, so
        // columns 5..10; from x 4 to x 10 gives columns 4..9. Equal ends still give one pixel.
        int left = std::min(from.x, to.x + 1);
        int right = std::max(from.x + 1, to.x);
        // Thickness is centred on the line: width 3 at y 10 covers rows 9..11, and width 2 covers
        // rows 9..10.
        FillRect(left, from.y - width / 2, right, from.y - width / 2 + width, color);
    } else if (from.x == to.x) {
        int top = std::min(from.y, to.y + 1);
        int bottom = std::max(from.y + 1, to.y);
        FillRect(from.x - width / 2, top, from.x - width / 2 + width, bottom, color);
    } else {
        QPainter& painter = Painter();
        // Flat caps keep a diagonal line from extending past its end points.
        painter.setPen(QPen(ToQColor(color), width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(from.x, from.y, to.x, to.y);
    }
}

void QtCanvas::Polygon(const std::vector<Point>& corners, Color fill, Color outline) {
    QPolygon polygon;
    for (const Point& corner : corners) {
        polygon << QPoint(corner.x, corner.y);
    }
    QPainter& painter = Painter();
    painter.setPen(ToQColor(outline));
    painter.setBrush(ToQColor(fill));
    painter.drawPolygon(polygon);
    // The brush is cleared so the fill does not carry over to later painter calls.
    painter.setBrush(Qt::NoBrush);
}

QtCanvas::FontCache::FontCache(const QFont& qfont, QPaintDevice* device)
    : font(qfont), metrics(qfont, device) {
    cell = std::max(1, qfont.pixelSize());
    // The extra height of Qt's line over the cell is split above and below. With pixel size 16, Qt
    // height 19 and ascent 15, the baseline is 15 - 3/2 = 14 rows below the cell's top.
    baseline = metrics.ascent() - std::max(0, metrics.height() - cell) / 2;
}

void QtCanvas::SetFont(const FontSpec& font) {
    // Skipped only once a cache is current, so the constructor's call always builds one.
    if (current_ != nullptr && font == font_) {
        return;
    }
    font_ = font;
    // operator[] makes an empty entry for a new key, which the next lines fill. Fonts that differ
    // only in ways FontKey ignores share one cache.
    std::unique_ptr<FontCache>& cache = fonts_[FontKey(font)];
    if (!cache) {
        QFont qfont = ToQFont(font);
        if (format_ == PixelFormat::Gray8) {
            // On gray canvases, glyphs are drawn as plain masks with no intermediate coverage.
            qfont.setStyleStrategy(QFont::NoAntialias);
        }
        cache = std::make_unique<FontCache>(qfont, &image_);
    }
    current_ = cache.get();
    if (painter_) {
        // A live painter is switched at once; otherwise Painter applies the font when it opens
        // one.
        painter_->setFont(current_->font);
    }
}

void QtCanvas::SetEncoding(const CodePage& page) {
    encoding_ = &page;
}

void QtCanvas::FollowCodePage() {
    int page = encoding_->Number();
    // charactersPage_ starts at 0, so the first call with any other page number clears caches that
    // are still empty.
    if (page != charactersPage_) {
        // The same bytes are other characters on another page.
        characters_.clear();
        for (auto& [key, cache] : fonts_) {
            cache->extents.clear();
            cache->inks.clear();
        }
        charactersPage_ = page;
    }
}

const QString& QtCanvas::TextOf(std::string_view bytes) {
    FollowCodePage();
    if (!IsOneCharacter(bytes, *encoding_)) {
        // Multi-character strings are converted on every call, and the returned reference is only
        // good until the next such call overwrites scratch_.
        scratch_ = QString::fromStdString(encoding_->ToUtf8(bytes));
        return scratch_;
    }
    std::uint32_t code = CharCode(bytes);
    auto found = characters_.find(code);
    if (found == characters_.end()) {
        // Entries stay in the map until FollowCodePage clears it, so the returned reference
        // outlives later calls.
        found = characters_.emplace(code, QString::fromStdString(encoding_->ToUtf8(bytes))).first;
    }
    return found->second;
}

Extent QtCanvas::TextExtent(std::string_view bytes) {
    FollowCodePage();
    bool single = IsOneCharacter(bytes, *encoding_);
    if (single) {
        auto found = current_->extents.find(CharCode(bytes));
        if (found != current_->extents.end()) {
            return found->second;
        }
    }
    // The height is always the cell, not Qt's line height; only single characters are kept per
    // font.
    Extent extent{current_->metrics.horizontalAdvance(TextOf(bytes)), current_->cell};
    if (single) {
        current_->extents[CharCode(bytes)] = extent;
    }
    return extent;
}

QtCanvas::GlyphInk& QtCanvas::InkOf(std::string_view bytes) {
    FollowCodePage();
    const std::uint32_t code = CharCode(bytes);
    auto found = current_->inks.find(code);
    if (found != current_->inks.end()) {
        return found->second;
    }
    const QString& character = TextOf(bytes);
    const QFontMetrics& metrics = current_->metrics;
    GlyphInk ink;
    // TextExtent also stores the width in the font's extents cache.
    ink.advance = TextExtent(bytes).cx;
    ink.cell = current_->cell;
    // Room on every side for ink that reaches beyond the cell.
    const int pad = metrics.height() / 2;
    // Usually zero or negative: scratch row 0 lies at this cell row. With ascent 15 and baseline
    // 14, it is cell row -1, so the baseline drawn at scratch row 15 lands on cell row 14.
    const int top = current_->baseline - metrics.ascent();  // scratch row 0 in cell rows
    const int width = ink.advance + 2 * pad;
    // Tall enough to reach the cell's bottom even when the cell is taller than Qt's line.
    const int height = std::max(metrics.height(), ink.cell - top);
    QImage scratch(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    {
        QPainter painter(&scratch);
        painter.setFont(current_->font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(pad, metrics.ascent()), character);
    }
    ink.coverage.assign(static_cast<std::size_t>(ink.advance) * ink.cell, 0);
    for (int row = 0; row < height; ++row) {
        const auto* pixels = reinterpret_cast<const QRgb*>(scratch.constScanLine(row));
        for (int column = 0; column < width; ++column) {
            const auto alpha = static_cast<std::uint8_t>(qAlpha(pixels[column]));
            const int cellRow = row + top;
            const int cellColumn = column - pad;
            // Coverage inside the cell replaces the background. Any visible pixel outside it is
            // kept as a dot, with its row and column relative to the cell, which may be negative
            // or past the advance.
            if (cellRow >= 0 && cellRow < ink.cell && cellColumn >= 0 && cellColumn < ink.advance) {
                ink.coverage[static_cast<std::size_t>(cellRow) * ink.advance + cellColumn] = alpha;
            } else if (alpha != 0) {
                ink.outside.push_back({cellRow, cellColumn, alpha});
            }
        }
    }
    // The reference stays valid until FollowCodePage clears the map.
    return current_->inks.emplace(code, std::move(ink)).first->second;
}

void QtCanvas::PrepareBlend(Color text, Color background) {
    if (blend_.valid && blend_.text == text && blend_.background == background) {
        return;
    }
    blend_.text = text;
    blend_.background = background;
    blend_.valid = true;
    const int ink[3] = {RedOf(text), GreenOf(text), BlueOf(text)};
    const int paper[3] = {RedOf(background), GreenOf(background), BlueOf(background)};
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (int channel = 0; channel < 3; ++channel) {
            // Truncating interpolation: paper 255, ink 0 and alpha 128 give 255 - 128 = 127. Alpha
            // 0 gives the paper colour and alpha 255 the ink colour.
            blend_.steps[alpha][channel] = static_cast<std::uint8_t>(
                paper[channel] + (ink[channel] - paper[channel]) * alpha / 255);
        }
    }
}

void QtCanvas::BlendInk(int x, int y, GlyphInk& ink, Color text, Color background) {
    // The painter is ended because the pixels below are written through scanLine.
    EndPainting();
    // The coloured copy is rebuilt only when the colours differ from its last painting, so a run
    // of text in one colour pair copies the rows unchanged.
    if (!ink.painted || ink.paintedText != text || ink.paintedBackground != background) {
        PrepareBlend(text, background);
        ink.rgb.resize(ink.coverage.size() * 3);
        for (std::size_t i = 0; i < ink.coverage.size(); ++i) {
            const std::array<std::uint8_t, 3>& step = blend_.steps[ink.coverage[i]];
            std::copy(step.begin(), step.end(),
                      ink.rgb.begin() + static_cast<std::ptrdiff_t>(3 * i));
        }
        ink.painted = true;
        ink.paintedText = text;
        ink.paintedBackground = background;
    }
    // Clipped to the image: at x = -3, copying starts at the glyph's fourth column. The loop also
    // stops when no column is left to copy.
    const int firstColumn = std::max(0, -x);
    const int endColumn = std::min(ink.advance, image_.width() - x);
    const int endRow = std::min(ink.cell, image_.height() - y);
    for (int row = std::max(0, -y); row < endRow && firstColumn < endColumn; ++row) {
        const std::uint8_t* from =
            ink.rgb.data() + 3 * (static_cast<std::size_t>(row) * ink.advance + firstColumn);
        // The cell overwrites whatever is under it, including overhang dots that an earlier
        // character left there.
        std::copy(from, from + 3 * (endColumn - firstColumn),
                  image_.scanLine(y + row) + 3 * (x + firstColumn));
    }
    // Ink beyond the cell falls on what is already drawn there.
    const int inkColour[3] = {RedOf(text), GreenOf(text), BlueOf(text)};
    for (const InkDot& dot : ink.outside) {
        const int px = x + dot.column;
        const int py = y + dot.row;
        if (px < 0 || py < 0 || px >= image_.width() || py >= image_.height()) {
            continue;
        }
        std::uint8_t* out = image_.scanLine(py) + 3 * px;
        for (int channel = 0; channel < 3; ++channel) {
            const int under = out[channel];
            // Dots blend the text colour over the pixel already there, the same interpolation as
            // the table but on the live pixel.
            out[channel] =
                static_cast<std::uint8_t>(under + (inkColour[channel] - under) * dot.alpha / 255);
        }
    }
}

void QtCanvas::TextOut(int x, int y, std::string_view bytes, Color text, Color background) {
    // Empty text draws nothing, not even a background.
    if (bytes.empty()) {
        return;
    }
    // Gray canvases and strings of several characters take the QPainter path below.
    if (format_ == PixelFormat::Rgb24 && IsOneCharacter(bytes, *encoding_)) {
        BlendInk(x, y, InkOf(bytes), text, background);
        return;
    }
    const QString& string = TextOf(bytes);
    const QFontMetrics& metrics = current_->metrics;
    QPainter& painter = Painter();
    int width = metrics.horizontalAdvance(string);
    // The background covers the advance width and the cell height; ink beyond them is drawn over
    // what lies there.
    painter.fillRect(QRect(x, y, width, current_->cell), ToQColor(background));
    painter.setPen(ToQColor(text));
    painter.drawText(QPoint(x, y + current_->baseline), string);
}

std::uint8_t* QtCanvas::ScanLine(int y) {
    // Ending the painter first means the pointer sees everything drawn so far.
    EndPainting();
    return image_.scanLine(y);
}

std::unique_ptr<ICanvas> QtCanvas::CreateCompatible(int width, int height,
                                                    PixelFormat format) const {
    // The new canvas shares this one's encoding but starts with the default font.
    auto canvas = std::make_unique<QtCanvas>(width, height, format);
    canvas->SetEncoding(*encoding_);
    return canvas;
}

}  // namespace vellumar
