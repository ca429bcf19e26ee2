#include "reading/MemoText.h"

#include "platform/CodePage.h"
#include "platform/Utf8.h"

namespace vellumar {
namespace {

// Bytes without a character of their own show as U+F780 + (byte - 0x80): a private-use block
// the supported code pages never decode to.
constexpr char16_t kByteEscapeBase = 0xF700;

bool IsByteEscape(char32_t c) {
    return c >= kByteEscapeBase + 0x80 && c <= kByteEscapeBase + 0xFF;
}

// The character of `bytes` as UTF-8 when it converts and converts back to the same bytes. A
// character of the escape block itself (a UTF-8 book may hold one) is set apart byte by byte,
// or the memo would give back one byte for it.
bool RoundTrips(const CodePage& page, std::string_view bytes, std::string& utf8) {
    utf8 = page.ToUtf8(bytes);
    return utf8 != "\xEF\xBF\xBD" && !IsByteEscape(Utf8CodePoint(utf8, 0)) &&
           page.FromUtf8(utf8) == bytes;
}

}  // namespace

QString MemoFromBytes(std::string_view bytes, const CodePage& page) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    std::string utf8;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[pos]);
        if (byte == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') {
            text += QLatin1Char('\n');
            pos += 2;
            continue;
        }
        if (byte < 0x80) {
            text += QLatin1Char(static_cast<char>(byte));
            ++pos;
            continue;
        }
        const std::size_t length = page.CharLength(bytes, pos);
        const std::string_view character = bytes.substr(pos, length);
        if (RoundTrips(page, character, utf8)) {
            text += QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
            pos += length;
        } else {
            // Only the first byte is set apart: the next one may start a character of its own.
            text += QChar(static_cast<char16_t>(kByteEscapeBase + byte));
            ++pos;
        }
    }
    return text;
}

std::string BytesFromMemo(const QString& text, const CodePage& page) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    QString run;  // ordinary characters waiting to be converted together
    const auto flush = [&] {
        if (!run.isEmpty()) {
            bytes += page.FromUtf8(run.toStdString());
            run.clear();
        }
    };
    for (QChar c : text) {
        if (c == QLatin1Char('\n')) {
            flush();
            bytes += "\r\n";
        } else if (IsByteEscape(c.unicode())) {
            flush();
            bytes += static_cast<char>(c.unicode() - kByteEscapeBase);
        } else {
            run += c;
        }
    }
    flush();
    return bytes;
}

std::string DeleteByteAfter(std::string_view bytes, std::size_t caret) {
    std::string result(bytes);
    if (caret < result.size()) {
        result.erase(caret, 1);
    }
    return result;
}

}  // namespace vellumar
