/*
 * Turns a FontRecord into its comma-separated stored form and back, and into the canvas's
 * FontSpec. StringToFont splits the text with SplitFields, requires the three numeric fields to
 * parse, then masks the character set and clamps the height before building the record.
 */
#include "app/FontRecord.h"

#include <vector>

#include "app/SettingRanges.h"
#include "platform/IniFile.h"

namespace vellumar {
namespace {

// Every comma ends a field: "a,,b" gives three fields with an empty middle one, and text with no
// comma, the empty text included, gives one field.
std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    while (true) {
        std::size_t comma = text.find(',');
        fields.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) {
            return fields;
        }
        text.remove_prefix(comma + 1);
    }
}

const char* Flag(bool on) {
    return on ? "1" : "0";
}

}  // namespace

FontRecord DefaultTextFont() {
    return FontRecord{};
}

FontRecord WindowFont() {
    FontRecord font;
    // Only the height differs from the default record: 11-pixel characters.
    font.height = -11;
    return font;
}

std::string FontToString(const FontRecord& font) {
    // Only the low byte of the character set is written, so 300 is stored as 44.
    return font.name + "," + std::to_string(font.charset & 0xFF) + "," +
           std::to_string(font.color) + "," + std::to_string(font.height) + "," + Flag(font.bold) +
           "," + Flag(font.italic) + "," + Flag(font.underline) + "," + Flag(font.strikeout);
}

std::optional<FontRecord> StringToFont(std::string_view text) {
    std::vector<std::string_view> fields = SplitFields(text);
    // Fields after the eighth are ignored.
    if (fields.size() < 8) {
        return std::nullopt;
    }
    std::optional<std::int32_t> charset = IniFile::TryParseInteger(fields[1]);
    std::optional<std::int32_t> color = IniFile::TryParseInteger(fields[2]);
    std::optional<std::int32_t> height = IniFile::TryParseInteger(fields[3]);
    if (!charset || !color || !height) {
        return std::nullopt;
    }
    FontRecord font;
    font.name = std::string(fields[0]);
    font.charset = *charset & 0xFF;
    font.color = *color;
    // A height out of range would stall or crash the drawing of every page.
    font.height = ClampFontHeight(*height);
    // Only an exact "1" turns a style on; "true" or " 1" leave it off.
    font.bold = fields[4] == "1";
    font.italic = fields[5] == "1";
    font.underline = fields[6] == "1";
    font.strikeout = fields[7] == "1";
    return font;
}

FontSpec ToCanvasFont(const FontRecord& font) {
    FontSpec canvasFont;
    canvasFont.family = font.name;
    canvasFont.height = font.height;
    canvasFont.color = static_cast<Color>(font.color);
    canvasFont.bold = font.bold;
    canvasFont.italic = font.italic;
    canvasFont.underline = font.underline;
    canvasFont.strikeout = font.strikeout;
    return canvasFont;
}

}  // namespace vellumar
