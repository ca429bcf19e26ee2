#include "textconv/TransferDecoders.h"

#include <array>
#include <cstdint>
#include <optional>

#include "platform/CodePage.h"

namespace vellumar {
namespace {

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeBase64Values() {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (std::size_t i = 0; i < kBase64Alphabet.size(); ++i) {
        values[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<std::int8_t>(i);
    }
    return values;
}

constexpr std::array<std::int8_t, 256> kBase64Values = MakeBase64Values();

// Only "0".."9" and "A".."F": lower-case escapes are not decoded.
std::optional<unsigned> HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<unsigned>(c - 'A' + 10);
    }
    return std::nullopt;
}

// A lead byte with an even run of lead-set bytes before it starts a character that the line
// break cut in two.
bool EndsWithDanglingLead(std::string_view s, const CodePage& page) {
    if (s.empty() || !page.IsLeadByte(static_cast<unsigned char>(s.back()))) {
        return false;
    }
    std::size_t run = 0;
    for (std::size_t i = s.size() - 1;
         i > 0 && page.IsLeadByte(static_cast<unsigned char>(s[i - 1])); --i) {
        ++run;
    }
    return run % 2 == 0;
}

void DecodeQuotedPrintableLines(std::vector<std::string>& lines) {
    const CodePage& page = CodePage::Running();
    std::optional<char> carried;
    for (auto& line : lines) {
        std::string decoded = DecodeQuotedPrintableLine(line);
        if (carried) {
            decoded.insert(decoded.begin(), *carried);
            carried.reset();
        }
        if (EndsWithDanglingLead(decoded, page)) {
            carried = decoded.back();
            decoded.pop_back();
        }
        line = std::move(decoded);
    }
}

std::string HzReplacement(std::string_view stretch) {
    std::string bytes;
    bytes.reserve(stretch.size());
    for (char c : stretch) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            bytes.push_back(static_cast<char>(byte | 0x80));
        }
    }
    return bytes;
}

}  // namespace

std::string DecodeBase64Line(std::string_view line) {
    std::string out;
    out.reserve(line.size() * 3 / 4 + 1);
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (char c : line) {
        const int value = kBase64Values[static_cast<unsigned char>(c)];
        if (value < 0) {
            continue;
        }
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(static_cast<char>((bits >> bitCount) & 0xFF));
        }
    }
    return out;
}

std::string DecodeQuotedPrintableLine(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    bool toggle = false;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == '=' && i + 2 < line.size()) {
            auto high = HexDigit(line[i + 1]);
            auto low = HexDigit(line[i + 2]);
            if (high && low) {
                out.push_back(static_cast<char>(*high << 4 | *low));
                toggle = !toggle;
                i += 3;
                continue;
            }
        }
        if (!(toggle && (c == ' ' || c == '='))) {
            out.push_back(c);
        }
        ++i;
    }
    return out;
}

std::string DecodeHzLine(std::string_view line) {
    std::string r(line);
    std::size_t from = 0;
    for (;;) {
        const std::size_t p = r.find("~{", from);
        const std::size_t q = r.find("~}", from);
        if (p == std::string::npos || q == std::string::npos || q < p) {
            return r;
        }
        std::string replacement = HzReplacement(std::string_view(r).substr(p + 2, q - p - 2));
        r.replace(p, q + 2 - p, replacement);
        // Nothing before p holds either sequence; only the byte before p can pair with the
        // byte that now follows it, so searching again from there equals searching from the
        // start.
        from = p == 0 ? 0 : p - 1;
    }
}

void DecodeText(std::vector<std::string>& lines, DecodeSwitches switches) {
    if (switches.base64) {
        for (auto& line : lines) {
            line = DecodeBase64Line(line);
        }
    }
    if (switches.quotedPrintable) {
        DecodeQuotedPrintableLines(lines);
    }
    if (switches.hz) {
        for (auto& line : lines) {
            line = DecodeHzLine(line);
        }
    }
}

}  // namespace vellumar
