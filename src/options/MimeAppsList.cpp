/*
 * Edits the text of a mimeapps.list as a list of lines rather than parsing it into a model, so
 * every untouched line is written back unchanged. Both public functions split the text at each
 * newline and find the "[Added Associations]" sections by their header lines. They rewrite only
 * the "key=entry;entry;" lines they change, and each rewritten line keeps its own trailing
 * carriage return. Adding works in the first such section and creates it when absent; removing
 * visits every such section and drops lines and headers left empty.
 */
#include "options/MimeAppsList.h"

#include <algorithm>
#include <optional>

namespace vellumar {
namespace {

constexpr std::string_view kAddedSection = "Added Associations";

std::string_view Trim(std::string_view text) {
    // Only space, tab and carriage return count as blanks, so a CRLF line's "\r" is ignored when
    // lines are parsed or compared.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool SameAsciiText(std::string_view a, std::string_view b) {
    // Only ASCII letters are folded, so "Text/Plain" matches "text/plain"; views of different
    // lengths never match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return lower(x) == lower(y);
    });
}

/// The file's lines without their "\n"; a text ending in "\n" ends in an empty element, so that
/// joining them again gives the same bytes.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    // "a\nb\n" gives "a", "b" and ""; an empty text gives one empty line, so the result is never
    // empty, which the callers' front() and back() rely on.
    while (true) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return lines;
        }
        text.remove_prefix(end + 1);
    }
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size()) {
            text += '\n';
        }
    }
    return text;
}

/// The name of the section a header line opens, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    // The trimmed line must start with "[" and end with "]"; "[]" gives an empty name.
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') {
        return std::nullopt;
    }
    return line.substr(1, line.size() - 2);
}

bool IsAddedHeader(std::string_view line) {
    const std::optional<std::string_view> name = SectionName(line);
    return name && *name == kAddedSection;
}

/// A "key=list" line of a section; comments and other lines are none.
struct KeyLine {
    // The key points into the line given to ParseKeyLine and must not outlive it.
    std::string_view key;
    std::vector<std::string> entries;
    // Records whether the raw line ended in "\r", which Trim hides from the parsed parts.
    bool carriageReturn = false;
};

std::optional<KeyLine> ParseKeyLine(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    const std::size_t equals = trimmed.find('=');
    // Comments, blank lines and lines without "=" are not key lines.
    if (trimmed.empty() || trimmed.front() == '#' || equals == std::string_view::npos) {
        return std::nullopt;
    }
    KeyLine parsed;
    parsed.key = Trim(trimmed.substr(0, equals));
    parsed.carriageReturn = !line.empty() && line.back() == '\r';
    std::string_view list = Trim(trimmed.substr(equals + 1));
    // Empty items are dropped: "a;;b;" gives "a" and "b".
    while (!list.empty()) {
        const std::size_t semicolon = list.find(';');
        const std::string_view entry = Trim(list.substr(0, semicolon));
        if (!entry.empty()) {
            parsed.entries.emplace_back(entry);
        }
        list =
            semicolon == std::string_view::npos ? std::string_view() : list.substr(semicolon + 1);
    }
    return parsed;
}

std::string FormatKeyLine(std::string_view key, const std::vector<std::string>& entries,
                          bool carriageReturn) {
    std::string line(key);
    line += '=';
    for (const std::string& entry : entries) {
        // Every entry gets a trailing ";": key "text/plain" with "x.desktop" gives
        // "text/plain=x.desktop;".
        line += entry + ";";
    }
    return carriageReturn ? line + "\r" : line;
}

/// The index one past the last line of the section whose header is at `header`.
std::size_t SectionEnd(const std::vector<std::string>& lines, std::size_t header) {
    std::size_t end = header + 1;
    // A section runs until the next header or the end of the text.
    while (end < lines.size() && !SectionName(lines[end])) {
        ++end;
    }
    return end;
}

/// Where a new line of the section at `header` goes: after its last line that is not blank.
std::size_t InsertionPoint(const std::vector<std::string>& lines, std::size_t header) {
    std::size_t point = header + 1;
    // Trailing blank lines stay below a new line: for header, "a", "" at indexes 0 to 2, the point
    // is 2, just before the blank.
    for (std::size_t i = header + 1; i < SectionEnd(lines, header); ++i) {
        if (!Trim(lines[i]).empty()) {
            point = i + 1;
        }
    }
    return point;
}

/// The index of the first "[Added Associations]" header; a new one at the end when none.
std::size_t AddedSection(std::vector<std::string>& lines, bool carriageReturns) {
    // Only the first section is used, even when the file has several.
    const auto found = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& line) { return IsAddedHeader(line); });
    if (found != lines.end()) {
        return static_cast<std::size_t>(found - lines.begin());
    }
    // The text ends with a line break, then the header, then the break of the header's line.
    if (!lines.back().empty()) {
        // A non-empty last line means the text had no final newline: "a" becomes "a", the header,
        // "" and joins as "a\n[Added Associations]\n".
        lines.emplace_back();
    }
    lines.back() = "[" + std::string(kAddedSection) + "]" + (carriageReturns ? "\r" : "");
    lines.emplace_back();
    // The header sits just before the closing empty line.
    return lines.size() - 2;
}

void AddOne(std::vector<std::string>& lines, std::size_t header, const MimeAssociation& association,
            bool carriageReturns) {
    const std::size_t end = SectionEnd(lines, header);
    // Only this section's lines are searched; the key match ignores ASCII case, but the entry
    // match is exact.
    for (std::size_t i = header + 1; i < end; ++i) {
        std::optional<KeyLine> parsed = ParseKeyLine(lines[i]);
        if (!parsed || !SameAsciiText(parsed->key, association.mimeType)) {
            continue;
        }
        if (std::find(parsed->entries.begin(), parsed->entries.end(), association.entryId) !=
            parsed->entries.end()) {
            // The entry is already listed, so the line is left byte for byte.
            return;
        }
        // Appending keeps the user's entries first; the line is rewritten without inner spaces,
        // with a trailing ";" and its own "\r".
        parsed->entries.push_back(association.entryId);
        lines[i] = FormatKeyLine(parsed->key, parsed->entries, parsed->carriageReturn);
        return;
    }
    // With no line for the type yet, a new one goes after the section's last non-blank line, using
    // the file's line-end style.
    const auto at = static_cast<std::ptrdiff_t>(InsertionPoint(lines, header));
    lines.insert(lines.begin() + at,
                 FormatKeyLine(association.mimeType, {association.entryId}, carriageReturns));
}

}  // namespace

std::string AddMimeAssociations(std::string_view text,
                                const std::vector<MimeAssociation>& associations) {
    // Nothing to add returns the text unchanged, without creating a section.
    if (associations.empty()) {
        return std::string(text);
    }
    std::vector<std::string> lines = SplitLines(text);
    // New lines follow the file's own line ends.
    const bool carriageReturns = !lines.front().empty() && lines.front().back() == '\r';
    // The header's index stays valid through the loop because AddOne only inserts lines after it.
    const std::size_t header = AddedSection(lines, carriageReturns);
    for (const MimeAssociation& association : associations) {
        AddOne(lines, header, association, carriageReturns);
    }
    return JoinLines(lines);
}

std::string RemoveMimeAssociations(std::string_view text,
                                   const std::vector<std::string>& entryIds) {
    std::vector<std::string> lines = SplitLines(text);
    std::vector<std::string> kept;
    const auto ours = [&entryIds](const std::string& entry) {
        return std::find(entryIds.begin(), entryIds.end(), entry) != entryIds.end();
    };
    for (std::size_t i = 0; i < lines.size();) {
        // Lines outside "[Added Associations]" sections, including other sections' key lines, are
        // copied as they are.
        if (!IsAddedHeader(lines[i])) {
            kept.push_back(std::move(lines[i++]));
            continue;
        }
        const std::size_t end = SectionEnd(lines, i);
        std::vector<std::string> section;
        for (std::size_t j = i + 1; j < end; ++j) {
            std::optional<KeyLine> parsed = ParseKeyLine(lines[j]);
            // Comments, blank lines and lists holding none of the ids keep their original bytes.
            if (!parsed || std::none_of(parsed->entries.begin(), parsed->entries.end(), ours)) {
                section.push_back(std::move(lines[j]));
                continue;
            }
            std::erase_if(parsed->entries, ours);
            // A key whose list becomes empty is dropped entirely.
            if (!parsed->entries.empty()) {
                section.push_back(
                    FormatKeyLine(parsed->key, parsed->entries, parsed->carriageReturn));
            }
        }
        // A section left with only blank lines loses its header but keeps those blanks; this also
        // applies to a section that was empty before, even when no id matched.
        const bool empty = std::all_of(section.begin(), section.end(),
                                       [](const std::string& line) { return Trim(line).empty(); });
        if (!empty) {
            kept.push_back(std::move(lines[i]));
        }
        std::move(section.begin(), section.end(), std::back_inserter(kept));
        // The loop resumes at the next header, so a later Added section is handled too.
        i = end;
    }
    return JoinLines(kept);
}

}  // namespace vellumar
