/*
 * Builds the collection dialogs' font, sized in pixels rather than points.
 */
#include "collections/DialogFont.h"

namespace vellumar {

QFont DialogFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    return font;
}

}  // namespace vellumar
