/*
 * Holds the register of extracted copies in memory as key, value and identity lines, read from and
 * written to a text file. Load splits the file at LF, drops a trailing CR, and sorts each line
 * into a current line with decoded fields or, when its third field is not an identity, a stale
 * key. Save writes only the current lines back, escaped, so stale lines vanish from the file at
 * the next Save. Find, FindLine, Record and Remove all match keys through SameKey, so a key
 * recorded in one case is found and replaced in another.
 */
#include "browser/TempRegister.h"

#include <algorithm>
#include <cctype>

#include "platform/AtomicFile.h"
#include "platform/PercentCoding.h"

namespace vellumar {
namespace {

// Sizes are compared first, so std::equal never reads past the end of b; letters fold through
// std::tolower on the byte values.
bool SameKey(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

/// Every byte but the field separator "?", the escape "%" and those that would break a line.
bool KeptInField(unsigned char c) {
    return c != '%' && c != '?' && c != '\r' && c != '\n' && c != '\t';
}

// An empty range is false, so "1:.5" is not an identity: the digits between colon and dot are
// missing.
bool AllDigits(const std::string& text, std::size_t from, std::size_t to) {
    return to > from && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                                    text.begin() + static_cast<std::ptrdiff_t>(to),
                                    [](unsigned char c) { return std::isdigit(c) != 0; });
}

// "size:seconds.nanoseconds", optionally followed by "@position": anything else was not
// written as an identity, and the line is of the older form.
bool LooksLikeIdentity(const std::string& text) {
    // Only the first ":", "." and "@" count. Example "10:20.30@40": colon 2, dot 5, at 8, and
    // every range is digits; "10:20.30" passes with at at the end, and "10.20:30" fails because
    // the colon comes after the dot.
    const std::size_t colon = text.find(':');
    const std::size_t dot = text.find('.');
    // With no "@", find gives npos and the minimum puts at at the end of the text.
    const std::size_t at = std::min(text.find('@'), text.size());
    return colon != std::string::npos && dot != std::string::npos && colon < dot && dot < at &&
           AllDigits(text, 0, colon) && AllDigits(text, colon + 1, dot) &&
           AllDigits(text, dot + 1, at) &&
           (at == text.size() || AllDigits(text, at + 1, text.size()));
}

}  // namespace

std::string TempRegister::Encode(const std::string& field) {
    return PercentEncode(field, KeptInField);
}

std::string TempRegister::Decode(const std::string& field) {
    return PercentDecode(field);
}

void TempRegister::Load(const std::string& file) {
    // Both lists are cleared first, so an unreadable file leaves the register empty and stale keys
    // of an earlier Load are dropped.
    lines_.clear();
    stale_.clear();
    std::optional<std::string> content = ReadWholeFile(file, LinkUse::Refuse);
    if (!content) {
        return;
    }
    std::size_t pos = 0;
    // A last line without LF is still read; a trailing LF yields no empty extra line.
    while (pos < content->size()) {
        std::size_t end = content->find('\n', pos);
        if (end == std::string::npos) {
            end = content->size();
        }
        std::string line = content->substr(pos, end - pos);
        pos = end + 1;
        // Save ends lines with CR LF, so the CR left before each LF is removed here.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::size_t first = line.find('?');
        // A line without "?", or with an empty key, is skipped outright, neither current nor
        // stale.
        if (first == std::string::npos || first == 0) {
            continue;  // not a register line
        }
        const std::size_t second = line.find('?', first + 1);
        // Because "?" inside a field is always escaped, the first two "?" are the separators; with
        // no second one the identity is empty and the line counts as stale.
        const std::string identity =
            second == std::string::npos ? std::string() : line.substr(second + 1);
        if (!LooksLikeIdentity(identity)) {
            // An older line: its key was written as it is, without escapes.
            stale_.push_back(line.substr(0, first));
            continue;
        }
        // The identity is stored as read: it holds only digits, ":", "." and "@", which Encode
        // leaves as they are.
        lines_.push_back({Decode(line.substr(0, first)),
                          Decode(line.substr(first + 1, second - first - 1)), identity});
    }
}

std::string TempRegister::Save(const std::string& file) const {
    std::string text;
    for (const Line& line : lines_) {
        text += Encode(line.key);
        text += '?';
        text += Encode(line.value);
        text += '?';
        text += Encode(line.identity);
        text += "\r\n";
    }
    // The whole text is built first and handed over in one atomic write; the result is that call's
    // text.
    return WriteFileAtomically(file, text, LinkUse::Refuse);
}

// Linear search returning the first match; Load may bring in lines whose keys differ only in case,
// and then the earliest one wins.
const TempRegister::Line* TempRegister::FindLine(const std::string& key) const {
    for (const Line& line : lines_) {
        if (SameKey(line.key, key)) {
            return &line;
        }
    }
    return nullptr;
}

const std::string* TempRegister::Find(const std::string& key) const {
    const Line* line = FindLine(key);
    // The pointer points into lines_ and is invalid after Record appends or Remove erases.
    return line != nullptr ? &line->value : nullptr;
}

void TempRegister::Record(const std::string& key, const std::string& value,
                          const std::string& identity) {
    for (Line& line : lines_) {
        if (SameKey(line.key, key)) {
            // An update keeps the key as first recorded, in its original case.
            line.value = value;
            line.identity = identity;
            return;
        }
    }
    lines_.push_back({key, value, identity});
}

void TempRegister::Remove(const std::string& key) {
    // Every matching line goes, duplicates read from the file included.
    std::erase_if(lines_, [&](const Line& line) { return SameKey(line.key, key); });
}

}  // namespace vellumar
