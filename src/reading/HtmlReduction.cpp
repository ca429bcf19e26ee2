/*
 * Turns HTML lines into plain text lines in two passes. First the lines are joined and scanned
 * once: tags are dropped, some of them becoming line breaks, script and style bodies are skipped,
 * entities are decoded and source newlines become spaces. Then the result is split at the breaks,
 * each line is trimmed of spaces, and runs of blank lines shrink to one.
 */
#include "reading/HtmlReduction.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace vellumar {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The tag's name, lower case, with a leading "/" kept.
std::string TagName(std::string_view tag) {
    // The name ends at the first character that is not alphanumeric, with "/" allowed only first.
    // So "BR/>" gives "br", "/Div class" gives "/div", and "!--" gives "", which matches nothing.
    std::size_t end = 0;
    while (end < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[end])) != 0 ||
                                (end == 0 && tag[end] == '/'))) {
        ++end;
    }
    return Lower(tag.substr(0, end));
}

bool BreaksLine(const std::string& name) {
    // Opening "p", "div" and "li" break as well as their closing tags, so "<p>a</p>" breaks on
    // both sides; the blank lines this makes are collapsed later.
    static constexpr std::array kBreaking{
        "br",  "p",   "/p",  "div",    "/div", "/tr",    "li",  "/li", "/h1",         "/h2", "/h3",
        "/h4", "/h5", "/h6", "/title", "hr",   "/table", "/ul", "/ol", "/blockquote", "/pre"};
    return std::find(kBreaking.begin(), kBreaking.end(), name) != kBreaking.end();
}

// Appends the entity at text[pos] ("&...;") and returns the bytes it took; 0 when it is none
// of the known ones.
std::size_t AppendEntity(std::string_view text, std::size_t pos, std::string& out) {
    static constexpr std::array<std::pair<std::string_view, char>, 6> kNamed{{
        {"&nbsp;", ' '},
        {"&lt;", '<'},
        {"&gt;", '>'},
        {"&amp;", '&'},
        {"&quot;", '"'},
        {"&apos;", '\''},
    }};
    for (const auto& [name, value] : kNamed) {
        // Compared in lower case, so "&NBSP;" matches too; near the end of the text, substr just
        // returns less.
        if (Lower(text.substr(pos, name.size())) == name) {
            out += value;
            return name.size();
        }
    }
    // Takes at most four decimal digits, needs a closing ";", and accepts values 1 to 127.
    // Example: "&#65;" appends "A" and takes 5 bytes. "&#233;" and "&#x41;" stay as text.
    if (text.substr(pos, 2) == "&#") {
        std::size_t end = pos + 2;
        int code = 0;
        while (end < text.size() && end < pos + 6 &&
               std::isdigit(static_cast<unsigned char>(text[end])) != 0) {
            code = code * 10 + (text[end] - '0');
            ++end;
        }
        if (end < text.size() && text[end] == ';' && end > pos + 2 && code > 0 && code < 128) {
            out += static_cast<char>(code);
            return end + 1 - pos;
        }
    }
    return 0;
}

}  // namespace

std::vector<std::string> ReduceHtml(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '<') {
            const std::size_t close = text.find('>', pos);
            // A "<" with no ">" after it copies the rest of the text unchanged.
            if (close == std::string::npos) {
                out.append(text, pos, std::string::npos);
                break;
            }
            const std::string name = TagName(std::string_view(text).substr(pos + 1));
            // Finds the closing tag in a lower-case copy, starting after this tag, and resumes
            // after its ">"; with no closing tag, the rest of the page is dropped.
            if (name == "script" || name == "style") {
                const std::size_t end = Lower(text).find("</" + name, close);
                pos = end == std::string::npos ? text.size() : text.find('>', end);
                pos = pos == std::string::npos ? text.size() : pos + 1;
                continue;
            }
            if (BreaksLine(name)) {
                out += '\n';
            }
            pos = close + 1;
        } else if (c == '&') {
            const std::size_t taken = AppendEntity(text, pos, out);
            if (taken == 0) {
                out += c;
                ++pos;
            } else {
                pos += taken;
            }
        } else if (c == '\n') {
            out += ' ';  // source line ends are blanks in HTML
            ++pos;
        } else {
            out += c;
            ++pos;
        }
    }
    std::vector<std::string> reduced;
    std::size_t start = 0;
    // The "<=" also handles the last piece after the final newline, even when it is empty.
    while (start <= out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) {
            end = out.size();
        }
        std::string line = out.substr(start, end - start);
        const std::size_t first = line.find_first_not_of(' ');
        line = first == std::string::npos ? std::string() : line.substr(first);
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        // A line is kept when it has text or the last kept line has text. So leading blank lines
        // go, and "a","","","b" becomes "a","","b".
        if (!line.empty() || (!reduced.empty() && !reduced.back().empty())) {
            reduced.push_back(std::move(line));
        }
        start = end + 1;
    }
    return reduced;
}

}  // namespace vellumar
