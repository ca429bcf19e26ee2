#include "platform/qt/QtCanvas.h"

#include <QPolygon>
#include <cstdlib>

#include "platform/CodePage.h"
#include "platform/qt/QtTextMetrics.h"

namespace vellumar {
namespace {

QImage::Format ImageFormat(PixelFormat format) {
    return format == PixelFormat::Gray8 ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
}

std::uint16_t CharCode(std::string_view bytes) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    return bytes.size() == 2 ? static_cast<std::uint16_t>(byte(0) << 8 | byte(1)) : byte(0);
}

bool IsOneCharacter(std::string_view bytes) {
    return bytes.size() == 1 ||
           (bytes.size() == 2 && CodePage::Running().CharLength(bytes, 0) == 2);
}

}  // namespace

void InstallFontSubstitutes() {
    static const bool installed = [] {
        const QString cjk = QStringLiteral("WenQuanYi Micro Hei");
        for (const char* family :
             {"宋体", "新宋体", "SimSun", "NSimSun", "黑体", "SimHei", "楷体_GB2312", "仿宋_GB2312",
              "细明体", "新细明体", "MingLiU", "PMingLiU"}) {
            QFont::insertSubstitution(QString::fromUtf8(family), cjk);
        }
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
    qfont.setPixelSize(std::max(1, std::abs(font.height)));
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    qfont.setFixedPitch(font.fixedPitch);
    return qfont;
}

QColor ToQColor(Color color) {
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

QtCanvas::QtCanvas(int width, int height, PixelFormat format)
    : format_(format), image_(std::max(width, 1), std::max(height, 1), ImageFormat(format)) {
    image_.fill(Qt::white);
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
    image_ = QImage(width, height, ImageFormat(format_));
}

QPainter& QtCanvas::Painter() {
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setFont(qfont_);
    }
    return *painter_;
}

void QtCanvas::EndPainting() {
    painter_.reset();
}

void QtCanvas::FillRect(int left, int top, int right, int bottom, Color color) {
    if (right > left && bottom > top) {
        Painter().fillRect(QRect(left, top, right - left, bottom - top), ToQColor(color));
    }
}

void QtCanvas::Line(Point from, Point to, Color color, int width) {
    width = std::max(width, 1);
    if (from.y == to.y) {
        int left = std::min(from.x, to.x + 1);
        int right = std::max(from.x + 1, to.x);
        FillRect(left, from.y - width / 2, right, from.y - width / 2 + width, color);
    } else if (from.x == to.x) {
        int top = std::min(from.y, to.y + 1);
        int bottom = std::max(from.y + 1, to.y);
        FillRect(from.x - width / 2, top, from.x - width / 2 + width, bottom, color);
    } else {
        QPainter& painter = Painter();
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
    painter.setBrush(Qt::NoBrush);
}

void QtCanvas::SetFont(const FontSpec& font) {
    if (metrics_ && font == font_) {
        return;
    }
    font_ = font;
    qfont_ = ToQFont(font);
    if (format_ == PixelFormat::Gray8) {
        qfont_.setStyleStrategy(QFont::NoAntialias);
    }
    metrics_.emplace(qfont_, &image_);
    extents_.clear();
    if (painter_) {
        painter_->setFont(qfont_);
    }
}

void QtCanvas::FollowCodePage() {
    int page = CodePage::Running().Number();
    if (page != charactersPage_) {
        // The same bytes are other characters on another page.
        characters_.clear();
        extents_.clear();
        charactersPage_ = page;
    }
}

const QString& QtCanvas::TextOf(std::string_view bytes) {
    FollowCodePage();
    if (!IsOneCharacter(bytes)) {
        scratch_ = FromCodePage(bytes);
        return scratch_;
    }
    std::uint16_t code = CharCode(bytes);
    auto found = characters_.find(code);
    if (found == characters_.end()) {
        found = characters_.emplace(code, FromCodePage(bytes)).first;
    }
    return found->second;
}

Extent QtCanvas::TextExtent(std::string_view bytes) {
    FollowCodePage();
    bool single = IsOneCharacter(bytes);
    if (single) {
        auto found = extents_.find(CharCode(bytes));
        if (found != extents_.end()) {
            return found->second;
        }
    }
    Extent extent{metrics_->horizontalAdvance(TextOf(bytes)), metrics_->height()};
    if (single) {
        extents_[CharCode(bytes)] = extent;
    }
    return extent;
}

void QtCanvas::TextOut(int x, int y, std::string_view bytes, Color text, Color background) {
    if (bytes.empty()) {
        return;
    }
    const QString& string = TextOf(bytes);
    QPainter& painter = Painter();
    int width = metrics_->horizontalAdvance(string);
    painter.fillRect(QRect(x, y, width, metrics_->height()), ToQColor(background));
    painter.setPen(ToQColor(text));
    painter.drawText(QPoint(x, y + metrics_->ascent()), string);
}

std::uint8_t* QtCanvas::ScanLine(int y) {
    EndPainting();
    return image_.scanLine(y);
}

std::unique_ptr<ICanvas> QtCanvas::CreateCompatible(int width, int height,
                                                    PixelFormat format) const {
    return std::make_unique<QtCanvas>(width, height, format);
}

}  // namespace vellumar
