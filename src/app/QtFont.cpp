#include "app/QtFont.h"

#include <QFontInfo>
#include <algorithm>

#include "app/SettingRanges.h"
#include "platform/qt/QtCanvas.h"

namespace vellumar {
namespace {

/// The share of a positive (cell) height that the characters take.
constexpr double kCharsPerCell = 0.8;

}  // namespace

QFont ToQFont(const FontRecord& font) {
    // Through the canvas font, so windows and book pages substitute missing families alike.
    QFont qfont = ToQFont(ToCanvasFont(font));
    if (font.height > 0) {
        qfont.setPixelSize(std::max(1, static_cast<int>(font.height * kCharsPerCell + 0.5)));
    }
    return qfont;
}

FontRecord FromQFont(const QFont& qfont, const FontRecord& base) {
    FontRecord font = base;
    font.name = qfont.family().toStdString();
    int pixels = qfont.pixelSize() > 0 ? qfont.pixelSize() : QFontInfo(qfont).pixelSize();
    // The font dialog lets a size be typed; the next start would bring it back into range.
    font.height = ClampFontHeight(-pixels);
    font.bold = qfont.bold();
    font.italic = qfont.italic();
    font.underline = qfont.underline();
    font.strikeout = qfont.strikeOut();
    return font;
}

}  // namespace vellumar
