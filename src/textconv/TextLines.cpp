#include "textconv/TextLines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/CodePage.h"

namespace vellumar {

std::vector<std::string> SplitLines(std::string_view text) {
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.size(), text.find_first_of("\r\n", pos));
        lines.emplace_back(text.substr(pos, end - pos));
        pos = end;
        if (pos < text.size()) {
            pos += text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
        }
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    text.reserve(JoinedLength(lines));
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::size_t JoinedLength(const std::vector<std::string>& lines) {
    std::size_t length = 0;
    for (const auto& line : lines) {
        length += line.size() + 2;
    }
    return length;
}

// Written without a branch so that the compiler turns it into vector instructions.
void CleanControlBytes(char* bytes, std::size_t count) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    std::size_t i = 0;
    while (i < count) {
        // Eight bytes at a time are passed over while none of them is below 32.
        if (i + 8 <= count) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            if (((word - kOnes * 32) & ~word & kHighs) == 0) {
                i += 8;
                continue;
            }
        }
        const std::size_t end = std::min(count, i + 8);
        for (; i < end; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            const bool control = byte < 32 && byte != '\n' && byte != '\r';
            bytes[i] = control ? ' ' : static_cast<char>(byte);
        }
    }
}

namespace {

// How much of `rest` (longer than the limit) the next piece takes: it ends before the character
// that the limit would cut. A UTF-8 character finds its own start; in a double-byte page the
// characters are walked from the piece's start, once.
std::size_t PieceLength(std::string_view rest, const CodePage& page) {
    std::size_t head = kMaxLineBytes;
    if (page.IsUtf8()) {
        while (head > 1 && page.ClassOf(rest, head) == CharClass::Trail) {
            --head;
        }
        return head;
    }
    head = 0;
    for (;;) {
        const std::size_t next = head + page.CharLength(rest, head);
        if (next > kMaxLineBytes) {
            break;
        }
        head = next;
    }
    return std::max<std::size_t>(head, 1);
}

}  // namespace

void AppendCutLine(std::string line, std::vector<std::string>& out, const CodePage& page) {
    std::size_t pos = 0;
    while (line.size() - pos > kMaxLineBytes) {
        const std::string_view rest = std::string_view(line).substr(pos);
        const std::size_t head = PieceLength(rest, page);
        out.emplace_back(rest.substr(0, head));
        pos += head;
    }
    if (pos == 0) {
        out.push_back(std::move(line));
    } else {
        out.emplace_back(std::string_view(line).substr(pos));
    }
}

}  // namespace vellumar
