#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Canvas.h"

namespace vellumar {

/// A font as the settings keep it, independent of any window toolkit. The book canvas and the
/// windows get it converted at their edge (`ToCanvasFont`, `ToQFont`).
struct FontRecord {
    std::string name = "Tahoma";
    /// Character set number, 0 to 255.
    int charset = 1;
    /// Colour with red in the lowest byte.
    std::int32_t color = 0;
    /// Negative: the character height in pixels; positive: the cell height.
    std::int32_t height = -16;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;

    bool operator==(const FontRecord&) const = default;
};

/// The font of the book text when no scheme says otherwise.
FontRecord DefaultTextFont();
/// The font every window of the program uses for its own controls.
FontRecord WindowFont();

/// The stored form: "name,charset,colour,height,bold,italic,underline,strikeout", flags as
/// "1" or "0".
std::string FontToString(const FontRecord& font);

/// Reads the stored form. A style is on exactly when its flag field is "1"; the height is brought
/// into range (`ClampFontHeight`). Returns nullopt,
/// and the caller keeps the font it had, when there are fewer than eight fields or the
/// character set, colour or height is not a number.
std::optional<FontRecord> StringToFont(std::string_view text);

/// The font the book canvas draws with. The canvas knows no character set; that stays in the
/// record.
FontSpec ToCanvasFont(const FontRecord& font);

}  // namespace vellumar
