#pragma once

#include <QFont>

#include "app/FontRecord.h"

namespace vellumar {

/// The Qt font for a stored font: a negative height is the pixel size of the characters, a
/// positive one the cell height, of which the characters take about four fifths.
QFont ToQFont(const FontRecord& font);

/// The stored form of a Qt font. Qt fonts carry no colour or character set: those come from
/// `base`, the font this one replaces.
FontRecord FromQFont(const QFont& qfont, const FontRecord& base);

}  // namespace vellumar
