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

// A GB-mode stretch: each byte below 0x80 with its top bit set; high bytes are dropped.
void AppendHzReplacement(std::string& out, std::string_view stretch) {
    for (char c : stretch) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(static_cast<char>(byte | 0x80));
        }
    }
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

// The line is rewritten stretch by stretch, each time searching both sequences from the start
// of the rewritten line. Done in one pass: `out` holds the rewritten part before the rest of
// the line and never contains either sequence itself (a replacement has only high bytes), so a
// search from the start can only find one that begins at out's last byte or in the rest.
std::string DecodeHzLine(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    std::size_t rest = 0;
    for (;;) {
        const bool tildeBefore = !out.empty() && out.back() == '~' && rest < line.size();
        if (tildeBefore && line[rest] == '}') {
            break;  // the first "~}" comes before every "~{"
        }
        const std::size_t close = line.find("~}", rest);
        if (close == std::string_view::npos) {
            break;
        }
        std::size_t stretch;
        if (tildeBefore && line[rest] == '{') {
            out.pop_back();
            stretch = rest + 1;
        } else {
            const std::size_t open = line.find("~{", rest);
            if (open == std::string_view::npos || open > close) {
                break;
            }
            out.append(line.substr(rest, open - rest));
            stretch = open + 2;
        }
        AppendHzReplacement(out, line.substr(stretch, close - stretch));
        rest = close + 2;
    }
    out.append(line.substr(rest));
    return out;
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
