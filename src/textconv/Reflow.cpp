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

// A joined line is never blank: only a line that does not end its paragraph takes the next.
bool EndsParagraph(std::size_t length, bool blank) {
    return length <= kShortLine || length >= kLongLine || blank;
}

// An indented, blank or nearly empty line begins something new instead of continuing a
// wrapped paragraph.
bool StartsNewParagraph(const std::string& next, const CodePage& page) {
    return IsBlank(next, FullWidthSpace(page)) || Length(next, page) <= 2 ||
           next.starts_with("  ") || next.starts_with(FullWidthSpace(page));
}

}  // namespace

bool IsBlankLine(std::string_view line) {
    return IsBlank(line, kFullWidthSpace);
}

std::string_view JoinSeparator(std::string_view next, const CodePage& page) {
    // Wide characters join without a space; words of narrow ones keep a space between them.
    return page.IsWide(next.substr(0, page.CharLength(next, 0))) ? std::string_view()
                                                                 : std::string_view(" ");
}

// Works as a walk with a current group and a read position instead of deleting from the middle
// of the list, so a book of millions of lines reflows in linear time. The loop runs while at
// least two lines follow the current one, which keeps the last line out of every join. The
// current line's length is added up as lines join, so no joined text is needed to decide.
std::vector<ReflowGroup> ReflowGroups(const std::vector<std::string>& lines, const CodePage& page) {
    std::vector<ReflowGroup> groups;
    if (lines.empty()) {
        return groups;
    }
    if (lines.size() < 3) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            groups.push_back({i, 1});
        }
        return groups;
    }
    groups.reserve(lines.size());
    const std::string_view space = FullWidthSpace(page);
    ReflowGroup current{0, 1};
    std::size_t length = Length(lines[0], page);
    bool blank = IsBlank(lines[0], space);
    std::size_t read = 1;
    const auto startAt = [&](std::size_t index) {
        groups.push_back(current);
        current = {index, 1};
        length = Length(lines[index], page);
        blank = IsBlank(lines[index], space);
    };
    while (read + 1 < lines.size()) {
        const std::string& next = lines[read];
        if (EndsParagraph(length, blank)) {
            if (!IsBlank(next, space)) {
                startAt(read);
            }
        } else if (StartsNewParagraph(next, page)) {
            startAt(read);
        } else {
            length += JoinSeparator(next, page).size() + Length(next, page);
            ++current.count;
        }
        ++read;
    }
    groups.push_back(current);
    for (; read < lines.size(); ++read) {
        groups.push_back({read, 1});
    }
    return groups;
}

void ReflowParagraphs(std::vector<std::string>& lines, const CodePage& page) {
    if (lines.size() < 3) {
        return;
    }
    const std::vector<ReflowGroup> groups = ReflowGroups(lines, page);
    std::vector<std::string> out;
    out.reserve(groups.size());
    for (const ReflowGroup& group : groups) {
        std::string line = std::move(lines[group.first]);
        for (std::size_t k = group.first + 1; k < group.first + group.count; ++k) {
            line += JoinSeparator(lines[k], page);
            line += lines[k];
        }
        out.push_back(std::move(line));
    }
    lines = std::move(out);
}

}  // namespace vellumar
