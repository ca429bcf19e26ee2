#include "app/QtFont.h"

#include <QFontInfo>
#include <cstdlib>

namespace vellumar {
namespace {

constexpr double kCharsPerCell = 0.8;

}  // namespace

QFont ToQFont(const FontSpec& font) {
    QFont qfont(QString::fromStdString(font.name));
    int height = font.height;
    if (height > 0) {
        height = static_cast<int>(height * kCharsPerCell + 0.5);
    }
    qfont.setPixelSize(std::max(1, std::abs(height)));
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    qfont.setStrikeOut(font.strikeout);
    return qfont;
}

FontSpec FromQFont(const QFont& qfont, const FontSpec& base) {
    FontSpec font = base;
    font.name = qfont.family().toStdString();
    int pixels = qfont.pixelSize() > 0 ? qfont.pixelSize() : QFontInfo(qfont).pixelSize();
    font.height = -pixels;
    font.bold = qfont.bold();
    font.italic = qfont.italic();
    font.underline = qfont.underline();
    font.strikeout = qfont.strikeOut();
    return font;
}

}  // namespace vellumar
