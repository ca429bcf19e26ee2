#include "textconv/EncodingDetection.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/Utf8.h"
#include "textconv/GbBig5.h"

namespace vellumar {
namespace {

unsigned char At(std::string_view s, std::size_t i) {
    return static_cast<unsigned char>(s[i]);
}

std::optional<BookEncoding> FromMark(std::string_view bytes) {
    for (BookEncoding encoding :
         {BookEncoding::Utf8Bom, BookEncoding::Utf16Le, BookEncoding::Utf16Be}) {
        std::string_view mark = ByteOrderMark(encoding);
        if (bytes.substr(0, mark.size()) == mark) {
            return encoding;
        }
    }
    return std::nullopt;
}

// A unit no text holds: a control other than tab, line breaks and form feed, a noncharacter,
// or half of a surrogate pair without its other half.
std::size_t UnitsNotText(std::string_view bytes, bool bigEndian) {
    std::size_t bad = 0;
    bool expectLow = false;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const unsigned high = At(bytes, i + (bigEndian ? 0 : 1));
        const unsigned low = At(bytes, i + (bigEndian ? 1 : 0));
        const unsigned unit = (high << 8) | low;
        const bool lowSurrogate = unit >= 0xDC00 && unit <= 0xDFFF;
        if (expectLow != lowSurrogate) {
            ++bad;
        }
        expectLow = unit >= 0xD800 && unit <= 0xDBFF;
        if ((unit < 0x20 && unit != '\t' && unit != '\n' && unit != '\r' && unit != '\f') ||
            unit == 0xFFFE || unit == 0xFFFF) {
            ++bad;
        }
    }
    return bad;
}

bool IsBreak(unsigned char byte) {
    return byte == '\n' || byte == '\r';
}

// Line breaks of UTF-16 are whole units (0A 00 or 00 0A); a byte text with a stray zero byte
// has its breaks on either side of the pairs. A head without breaks must be mostly ASCII.
bool BreaksAreUnits(std::string_view head, bool bigEndian, std::size_t zeros) {
    std::size_t units = 0;
    std::size_t wrongSide = 0;
    for (std::size_t i = 0; i + 1 < head.size(); i += 2) {
        const unsigned char high = At(head, i + (bigEndian ? 0 : 1));
        const unsigned char low = At(head, i + (bigEndian ? 1 : 0));
        units += high == 0 && IsBreak(low) ? 1 : 0;
        wrongSide += IsBreak(high) ? 1 : 0;
    }
    if (units == 0) {
        return wrongSide == 0 && zeros * 4 >= head.size() / 2;
    }
    return wrongSide * 10 <= units;
}

// Text in any byte encoding holds no zero byte; UTF-16 holds one in every unit below U+0100, and
// always on the same side of the pair. The units must then read as text.
std::optional<BookEncoding> FromZeroBytes(std::string_view head) {
    std::size_t zeros[2] = {0, 0};
    for (std::size_t i = 0; i < head.size(); ++i) {
        zeros[i & 1] += head[i] == '\0' ? 1 : 0;
    }
    const std::size_t units = head.size() / 2;
    for (int side = 0; side < 2; ++side) {
        const std::size_t here = zeros[side];
        const std::size_t there = zeros[1 - side];
        if (here == 0 || there * 20 > here) {
            continue;
        }
        const bool bigEndian = side == 0;  // the high byte, zero for ASCII, comes first
        if (BreaksAreUnits(head, bigEndian, here) && UnitsNotText(head, bigEndian) * 100 <= units) {
            return bigEndian ? BookEncoding::Utf16Be : BookEncoding::Utf16Le;
        }
    }
    return std::nullopt;
}

std::size_t FirstHighByte(std::string_view bytes) {
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if ((word & 0x8080808080808080ULL) != 0) {
            break;
        }
    }
    while (i < size && At(bytes, i) < 0x80) {
        ++i;
    }
    return i;
}

bool HasFourByteGb18030(std::string_view window) {
    for (std::size_t i = 0; i + 3 < window.size();) {
        if (At(window, i) < 0x81) {
            ++i;
            continue;
        }
        const unsigned char second = At(window, i + 1);
        if (second >= 0x30 && second <= 0x39) {
            const unsigned char third = At(window, i + 2);
            const unsigned char fourth = At(window, i + 3);
            if (third >= 0x81 && third <= 0xFE && fourth >= 0x30 && fourth <= 0x39) {
                return true;
            }
        }
        i += 2;
    }
    return false;
}

// Double-byte text pairs every byte from 81 on with the byte after it, and many of those second
// bytes are high bytes too; Western text follows an accented letter with ASCII. Big5 puts about
// as many of its second bytes below 80 as above, and a book may well have most of them below,
// so a quarter is asked for, which Western text still never has.
bool LooksDoubleByte(std::string_view window) {
    std::size_t pairs = 0;
    std::size_t badGbk = 0;
    std::size_t badBig5 = 0;
    std::size_t highSeconds = 0;
    for (std::size_t i = 0; i < window.size();) {
        const unsigned char byte = At(window, i);
        if (byte < 0x80) {
            ++i;
            continue;
        }
        if (i + 1 >= window.size()) {
            break;  // cut by the end of the read
        }
        const unsigned char second = At(window, i + 1);
        ++pairs;
        const bool lead = byte >= 0x81 && byte <= 0xFE;
        badGbk += lead && second >= 0x40 && second <= 0xFE && second != 0x7F ? 0 : 1;
        badBig5 +=
            lead && ((second >= 0x40 && second <= 0x7E) || (second >= 0xA1 && second <= 0xFE)) ? 0
                                                                                               : 1;
        highSeconds += second >= 0x80 ? 1 : 0;
        i += 2;
    }
    const std::size_t allowed = pairs / 100;
    return pairs > 0 && std::min(badGbk, badBig5) <= allowed && highSeconds * 4 >= pairs;
}

// Control bytes text may hold: tab, line breaks, form feed, and the escape of ANSI colours.
bool IsTextControl(unsigned char byte) {
    return byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f' || byte == 0x1B;
}

}  // namespace

bool LooksLikeText(std::string_view head) {
    head = head.substr(0, kTextSniffBytes);
    if (FromMark(head) || FromZeroBytes(head)) {
        return true;
    }
    // One stray control or zero byte in a hundred is a damaged text still worth reading (the
    // preparation makes each a space); programs, pictures and packed data have far more.
    std::size_t controls = 0;
    for (const char c : head) {
        const auto byte = static_cast<unsigned char>(c);
        controls += byte < 0x20 && !IsTextControl(byte) ? 1 : 0;
    }
    return controls <= head.size() / 100;
}

BookEncoding DetectEncoding(std::string_view bytes, const CodePage& running) {
    if (std::optional<BookEncoding> marked = FromMark(bytes)) {
        return *marked;
    }
    std::string_view head = bytes.substr(0, kDetectionWindow);
    if (std::optional<BookEncoding> wide = FromZeroBytes(head)) {
        return *wide;
    }
    const BookEncoding plain = PlainEncodingOf(running);
    const std::size_t first = FirstHighByte(bytes);
    if (first == bytes.size()) {
        return plain;
    }
    std::string_view window = bytes.substr(first, kDetectionWindow);
    Utf8Check utf8 = CheckUtf8(window);
    if (utf8.valid && utf8.multiByte) {
        return BookEncoding::Utf8;
    }
    if (HasFourByteGb18030(window)) {
        return BookEncoding::Gb18030;
    }
    if (LooksDoubleByte(window)) {
        return IsBig5Text(window) ? BookEncoding::Big5 : BookEncoding::Gbk;
    }
    return plain;
}

}  // namespace vellumar
