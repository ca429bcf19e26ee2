#include "textconv/Reflow.h"

#include "platform/CodePage.h"

namespace vellumar {
namespace {

constexpr std::size_t kShortLine = 50;
constexpr std::size_t kLongLine = 1024;
constexpr std::string_view kFullWidthSpace = "\xA1\xA1";

bool EndsParagraph(const std::string& line) {
    return line.size() <= kShortLine || line.size() >= kLongLine || IsBlankLine(line);
}

// An indented, blank or nearly empty line begins something new instead of continuing a
// wrapped paragraph.
bool StartsNewParagraph(const std::string& next) {
    return IsBlankLine(next) || next.size() <= 2 || next.starts_with("  ") ||
           next.starts_with(kFullWidthSpace);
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
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
        } else if (line.substr(i, 2) == kFullWidthSpace) {
            i += 2;
        } else {
            return false;
        }
    }
    return true;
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
        if (EndsParagraph(current)) {
            if (!IsBlankLine(next)) {
                out.push_back(std::move(current));
                current = std::move(next);
            }
        } else if (StartsNewParagraph(next)) {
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
