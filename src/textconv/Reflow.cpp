#include "textconv/Reflow.h"

#include "platform/CodePage.h"

namespace vellumar {
namespace {

constexpr std::size_t kShortLine = 50;
constexpr std::size_t kLongLine = 1024;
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

// U+3000 as `page` writes it: A1 A1 in GBK, A1 40 in Big5; nothing in a page without it. Asked
// for every line, so it is looked up once per page and thread.
std::string_view FullWidthSpace(const CodePage& page) {
    if (page.IsUtf8()) {
        return kUtf8FullWidthSpace;
    }
    static thread_local const CodePage* cachedFor = nullptr;
    static thread_local std::string bytes;
    if (cachedFor != &page) {
        cachedFor = &page;
        bytes = page.IsDoubleByte() ? page.FromUtf8(kUtf8FullWidthSpace) : std::string();
        if (bytes.size() != 2 || page.CharLength(bytes, 0) != 2) {
            bytes.clear();  // the page lacks it ("?")
        }
    }
    return bytes;
}

bool IsBlank(std::string_view line, std::string_view space) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
        } else if (!space.empty() && line.substr(i, space.size()) == space) {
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
bool StartsNewParagraph(const std::string& next, std::string_view space, const CodePage& page) {
    return IsBlank(next, space) || Length(next, page) <= 2 || next.starts_with("  ") ||
           (!space.empty() && next.starts_with(space));
}

bool Continues(const CutPieces& pieces, std::size_t index) {
    return index < pieces.size() && pieces[index];
}

}  // namespace

bool IsBlankLine(std::string_view line, const CodePage& page) {
    return IsBlank(line, FullWidthSpace(page));
}

std::string_view JoinSeparator(std::string_view next, bool continues, const CodePage& page) {
    // The pieces of a cut line were one line of the file; wide characters join without a space;
    // words of narrow ones keep a space between them.
    if (continues || page.IsWide(next.substr(0, page.CharLength(next, 0)))) {
        return {};
    }
    return " ";
}

// Works as a walk with a current group and a read position instead of deleting from the middle
// of the list, so a book of millions of lines reflows in linear time. The loop runs while at
// least two lines follow the current one, which keeps the last line out of every join. The
// current line's length is added up as lines join, so no joined text is needed to decide.
//
// A piece of a cut line joins the piece before it like a wrapped line, with nothing between, so
// the book's lines stay as long as reflow makes them anyway. Once the last piece is in, the line
// they make ends its paragraph: the file's line was longer than any wrapped one.
std::vector<ReflowGroup> ReflowGroups(const std::vector<std::string>& lines, const CodePage& page,
                                      const CutPieces& pieces) {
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
        const bool continues = Continues(pieces, read);
        if (EndsParagraph(length, blank)) {
            if (continues || !IsBlank(next, space)) {
                startAt(read);
            }
        } else if (!continues &&
                   (Continues(pieces, read - 1) || StartsNewParagraph(next, space, page))) {
            startAt(read);
        } else {
            length += JoinSeparator(next, continues, page).size() + Length(next, page);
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

void ReflowParagraphs(std::vector<std::string>& lines, const CodePage& page,
                      const CutPieces& pieces) {
    if (lines.size() < 3) {
        return;
    }
    const std::vector<ReflowGroup> groups = ReflowGroups(lines, page, pieces);
    std::vector<std::string> out;
    out.reserve(groups.size());
    for (const ReflowGroup& group : groups) {
        std::string line = std::move(lines[group.first]);
        for (std::size_t k = group.first + 1; k < group.first + group.count; ++k) {
            line += JoinSeparator(lines[k], Continues(pieces, k), page);
            line += lines[k];
        }
        out.push_back(std::move(line));
    }
    lines = std::move(out);
}

}  // namespace vellumar
