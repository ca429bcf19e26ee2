#include "textconv/Reflow.h"

#include "platform/CodePage.h"

namespace vellumar {
namespace {

constexpr std::size_t kShortLine = 50;
constexpr std::size_t kLongLine = 1024;
constexpr std::string_view kFullWidthSpace = "\xA1\xA1";
constexpr std::string_view kUtf8FullWidthSpace = "\xE3\x80\x80";

// The limits were set for double-byte books, where a character outside ASCII takes two bytes. A
// UTF-8 book is measured as the same text would be there (three bytes of a Chinese character
// count two), so a book breaks into the same paragraphs whatever encoding it is stored in.
std::size_t Length(std::string_view line, const CodePage& page) {
    if (!page.IsUtf8()) {
        return line.size();
    }
    std::size_t length = 0;
    for (char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        length += byte < 0x80 ? 1 : (byte >= 0xC0 ? 2 : 0);
    }
    return length;
}

std::string_view FullWidthSpace(const CodePage& page) {
    return page.IsUtf8() ? kUtf8FullWidthSpace : kFullWidthSpace;
}

bool IsBlank(std::string_view line, std::string_view space) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
        } else if (line.substr(i, space.size()) == space) {
            i += space.size();
        } else {
            return false;
        }
    }
    return true;
}

bool EndsParagraph(const std::string& line, const CodePage& page) {
    const std::size_t length = Length(line, page);
    return length <= kShortLine || length >= kLongLine || IsBlank(line, FullWidthSpace(page));
}

// An indented, blank or nearly empty line begins something new instead of continuing a
// wrapped paragraph.
bool StartsNewParagraph(const std::string& next, const CodePage& page) {
    return IsBlank(next, FullWidthSpace(page)) || Length(next, page) <= 2 ||
           next.starts_with("  ") || next.starts_with(FullWidthSpace(page));
}

// Wide characters join without a space; words of narrow ones keep a space between them.
void JoinInto(std::string& line, const std::string& next, const CodePage& page) {
    if (!page.IsWide(std::string_view(next).substr(0, page.CharLength(next, 0)))) {
        line += ' ';
    }
    line += next;
}

}  // namespace

bool IsBlankLine(std::string_view line) {
    return IsBlank(line, kFullWidthSpace);
}

// Works as a walk with a current line and a read position instead of deleting from the middle
// of the list, so a book of millions of lines reflows in linear time. The loop runs while at
// least two lines follow the current one, which keeps the last line out of every join.
void ReflowParagraphs(std::vector<std::string>& lines, const CodePage& page) {
    if (lines.size() < 3) {
        return;
    }
    std::vector<std::string> out;
    out.reserve(lines.size());
    std::string current = std::move(lines[0]);
    std::size_t read = 1;
    while (read + 1 < lines.size()) {
        std::string& next = lines[read];
        if (EndsParagraph(current, page)) {
            if (!IsBlank(next, FullWidthSpace(page))) {
                out.push_back(std::move(current));
                current = std::move(next);
            }
        } else if (StartsNewParagraph(next, page)) {
            out.push_back(std::move(current));
            current = std::move(next);
        } else {
            JoinInto(current, next, page);
        }
        ++read;
    }
    out.push_back(std::move(current));
    for (; read < lines.size(); ++read) {
        out.push_back(std::move(lines[read]));
    }
    lines = std::move(out);
}

}  // namespace vellumar
