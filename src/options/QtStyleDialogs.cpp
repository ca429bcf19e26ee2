/*
 * Backs the font and colour choosers with Qt's standard dialogs, opened over the stored parent,
 * and converts between the stored colour integer and QColor.
 */
#include "options/QtStyleDialogs.h"

#include <QColorDialog>
#include <QFontDialog>

#include "app/QtFont.h"

namespace vellumar {

QColor ToQColor(std::int32_t color) {
    // Red is the low byte: 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF; the top byte is
    // ignored.
    const auto value = static_cast<std::uint32_t>(color);
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

std::int32_t FromQColor(const QColor& color) {
    // Alpha is dropped, so the top byte is always zero.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(color.red()) |
                                     (static_cast<std::uint32_t>(color.green()) << 8) |
                                     (static_cast<std::uint32_t>(color.blue()) << 16));
}

std::optional<FontRecord> QtStyleDialogs::ChooseFont(const FontRecord& start) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, ToQFont(start), parent_);
    if (!ok) {
        return std::nullopt;
    }
    // Passing start lets FromQFont keep what the QFont does not carry, such as the colour and
    // character set.
    return FromQFont(chosen, start);
}

std::optional<std::int32_t> QtStyleDialogs::ChooseColor(std::int32_t start) {
    const QColor chosen = QColorDialog::getColor(ToQColor(start), parent_);
    // QColorDialog returns an invalid colour when cancelled.
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return FromQColor(chosen);
}

}  // namespace vellumar
