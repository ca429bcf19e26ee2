/*
 * Turns path bytes into a QString and back without loss. PathText walks the bytes with
 * Utf8Sequence, keeping each well-formed UTF-8 character and turning every other byte, and each
 * byte of a well-formed character in U+F780..U+F7FF, into U+F700 plus that byte. PathBytes reads
 * any unit in that range back as one raw byte and encodes everything else as UTF-8. DisplayName
 * uses the same well-formedness test to choose between UTF-8 and the running code page.
 */
#include "platform/qt/PathText.h"

#include "platform/CodePage.h"

namespace vellumar {
namespace {

// Only bytes 0x80..0xFF are ever escaped, since anything lower is plain ASCII, so escapes land in
// kEscapedFirst..kEscapedLast: byte 0xB9 becomes U+F7B9.
constexpr char16_t kEscapeBase = 0xF700;
constexpr char32_t kEscapedFirst = 0xF780;
constexpr char32_t kEscapedLast = 0xF7FF;

// The length of the valid UTF-8 sequence at `at` and its code point, or 0 when none starts there.
std::size_t Utf8Sequence(std::string_view bytes, std::size_t at, char32_t& code) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // Leads 0xC0 and 0xC1 can only start overlong two-byte forms, and leads above 0xF4 only values
    // past U+10FFFF, so both fall to the final else.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the bytes fails, and its lead byte is then escaped alone.
    if (at + length > bytes.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (next & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 decodes to 0, below the 0x800 minimum), values past
    // U+10FFFF and UTF-16 surrogates.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// Encodes without range checks: callers pass scalar values or, from PathBytes, single UTF-16
// units.
void AppendUtf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

QString PathText(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t at = 0;
    while (at < bytes.size()) {
        char32_t code = 0;
        const std::size_t length = Utf8Sequence(bytes, at, code);
        // A failed sequence escapes just one byte, so decoding resumes at the next: C3 28 gives
        // U+F7C3 then '('. A valid character in the escape range escapes all its bytes: EF 9E B9
        // (U+F7B9) gives U+F7EF U+F79E U+F7B9, so PathBytes never reads it as one byte.
        if (length == 0 || (code >= kEscapedFirst && code <= kEscapedLast)) {
            const std::size_t count = length == 0 ? 1 : length;
            for (std::size_t i = 0; i < count; ++i) {
                text += QChar(
                    static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[at + i])));
            }
            at += count;
            continue;
        }
        // fromUcs4 writes a surrogate pair for code points above U+FFFF.
        text += QString::fromUcs4(&code, 1);
        at += length;
    }
    return text;
}

std::string PathBytes(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // Any unit in U+F780..U+F7FF becomes one raw byte, whichever way it got into the text.
        if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            bytes += static_cast<char>(unit - kEscapeBase);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
                   QChar::isLowSurrogate(text[i + 1].unicode())) {
            AppendUtf8(QChar::surrogateToUcs4(unit, text[i + 1].unicode()), bytes);
            ++i;
        } else {
            AppendUtf8(unit, bytes);
        }
    }
    return bytes;
}

QString DisplayName(std::string_view bytes) {
    std::size_t at = 0;
    char32_t code = 0;
    while (at < bytes.size()) {
        const std::size_t length = Utf8Sequence(bytes, at, code);
        // One malformed sequence anywhere sends the whole name through the running code page, not
        // just the rest of it.
        if (length == 0) {
            return QString::fromStdString(CodePage::Running().ToUtf8(bytes));
        }
        at += length;
    }
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace vellumar
