/*
 * Holds the bookmark manager's rows and their stored one-line form. Reading splits each line into
 * five "?"-separated fields and locates the numbers field, so a file path may contain "?";
 * formatting writes the same form back. A list also remembers the rows last read or written.
 * MergedInto compares the current rows with those, counting rows by their formatted line, and lays
 * this run's additions, removals and reordering over the file as it is now. Edits set the modified
 * flag; Read and Adopt clear it.
 */
#include "collections/BookmarkList.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <utility>

#include "collections/StoredText.h"

namespace vellumar {
namespace {

// Returns the first index at or after at that is not an ASCII digit, or s.size().
std::size_t SkipDigits(std::string_view s, std::size_t at) {
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
        ++at;
    }
    return at;
}

// The length of "?digits?digits%?" at `at`, or 0 when it is not there.
std::size_t NumbersAt(std::string_view s, std::size_t at) {
    if (at >= s.size() || s[at] != '?') {
        return 0;
    }
    std::size_t end = SkipDigits(s, at + 1);
    if (end == at + 1 || end >= s.size() || s[end] != '?') {
        return 0;
    }
    const std::size_t percentStart = end + 1;
    end = SkipDigits(s, percentStart);
    if (end == percentStart || s.substr(end, 2) != "%?") {
        return 0;
    }
    // For "?120?42%?" starting at at, the first digits end at at+4 and the percent digits at at+7,
    // so the length is 9.
    return end + 2 - at;
}

std::string_view TakeField(std::string_view& rest) {
    const std::size_t mark = rest.find('?');
    std::string_view field = rest.substr(0, mark);
    // With no "?" left, the whole rest is the field and rest becomes empty.
    rest.remove_prefix(mark == std::string_view::npos ? rest.size() : mark + 1);
    return field;
}

Bookmark ParseRow(std::string_view line) {
    Bookmark row;
    row.name = ReadStoredText(TakeField(line));
    // Each "?" after the name is tried as the start of the numbers field. In "n?a?b?120?42%?t" the
    // mark before b fails and the mark before 120 matches, so the file is "a?b".
    for (std::size_t at = line.find('?'); at != std::string_view::npos;
         at = line.find('?', at + 1)) {
        if (std::size_t length = NumbersAt(line, at); length > 0) {
            row.file = std::string(line.substr(0, at));
            std::string_view numbers = line.substr(at + 1, length - 2);
            row.position = std::string(TakeField(numbers));
            row.percent = std::string(numbers);
            row.text = ReadStoredText(line.substr(at + length));
            return row;
        }
    }
    // No numbers field was found, so the remaining fields are taken in turn, missing ones left
    // empty, and the text gets whatever is left.
    row.file = std::string(TakeField(line));
    row.position = std::string(TakeField(line));
    row.percent = std::string(TakeField(line));
    row.text = ReadStoredText(line);
    return row;
}

std::string FormatRow(const Bookmark& row) {
    // Every field is flattened so that each row stays one line of the file.
    return OneLineText(row.name) + '?' + WithoutLineBreaks(row.file) + '?' +
           WithoutLineBreaks(row.position) + '?' + WithoutLineBreaks(row.percent) + '?' +
           OneLineText(row.text);
}

using Counts = std::unordered_map<std::string, int>;

// How many of each row there are; the empty row of an empty list is none.
Counts CountRows(const std::vector<Bookmark>& rows) {
    Counts counts;
    for (const Bookmark& row : rows) {
        if (!row.Empty()) {
            // Rows are counted by their formatted line, so two rows count as the same bookmark
            // exactly when all five fields match.
            ++counts[FormatRow(row)];
        }
    }
    return counts;
}

// The rows `counts` asks for (the first ones of each, as many as it says) and the others, both
// in the order of `rows`.
std::pair<std::vector<Bookmark>, std::vector<Bookmark>> Split(const std::vector<Bookmark>& rows,
                                                              Counts counts) {
    std::pair<std::vector<Bookmark>, std::vector<Bookmark>> split;
    for (const Bookmark& row : rows) {
        if (row.Empty()) {
            continue;
        }
        // A key missing from counts is inserted as 0 and sends its row to the second list; counts
        // is a copy, so the caller's map is untouched. With {A:1} over [A,B,A] the result is [A]
        // and [B,A].
        if (int& left = counts[FormatRow(row)]; left > 0) {
            --left;
            split.first.push_back(row);
        } else {
            split.second.push_back(row);
        }
    }
    return split;
}

}  // namespace

bool Bookmark::Empty() const {
    return name.empty() && file.empty() && position.empty() && percent.empty() && text.empty();
}

// Both vectors start with the one empty row that an empty list always has.
BookmarkList::BookmarkList() : rows_(1), saved_(1) {}

BookmarkList BookmarkList::Parse(std::string_view text) {
    BookmarkList list;
    list.Read(text);
    return list;
}

ParseOutcome BookmarkList::Read(std::string_view text) {
    rows_.clear();
    bool anyLine = false;
    bool repaired = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Blank lines, including a lone "\r", are skipped and do not count as lines.
        if (line.empty()) {
            continue;
        }
        anyLine = true;
        Bookmark row = ParseRow(line);
        if (row.Empty()) {
            continue;  // the line of an empty list
        }
        repaired = repaired || FormatRow(row) != line;
        rows_.push_back(std::move(row));
    }
    // Only empty rows were read, so the placeholder is put back and the list keeps at least one
    // row.
    if (rows_.empty()) {
        rows_.emplace_back();
    }
    modified_ = false;
    MarkSaved();
    // A file with no lines, or only blank ones, gives NoLines, which the caller treats as nothing
    // to merge with.
    if (!anyLine) {
        return ParseOutcome::NoLines;
    }
    return repaired ? ParseOutcome::Repaired : ParseOutcome::Clean;
}

std::string BookmarkList::Format() const {
    std::string out;
    for (const Bookmark& row : rows_) {
        out += FormatRow(row) + '\n';
    }
    return out;
}

BookmarkList BookmarkList::MergedInto(const BookmarkList& file) const {
    // Bookmarks are never edited: a row is known by its fields, and the run's changes are the
    // rows it has more or fewer of than when the file was read.
    Counts added;
    Counts removed;
    const Counts mine = CountRows(rows_);
    const Counts saved = CountRows(saved_);
    // Counts may come out zero or negative, and Split takes rows only for positive ones. With
    // saved {A:1} and current {A:2,B:1}, added is {A:1,B:1} and removed is {A:-1}.
    for (const auto& [key, count] : mine) {
        const auto was = saved.find(key);
        added[key] = count - (was == saved.end() ? 0 : was->second);
    }
    for (const auto& [key, count] : saved) {
        const auto now = mine.find(key);
        removed[key] = count - (now == mine.end() ? 0 : now->second);
    }
    // newRows are the first extra copies of each added row, in this list's order; kept are the
    // rows that were already saved.
    const auto [newRows, kept] = Split(rows_, added);
    const std::vector<Bookmark> savedKept = Split(saved_, removed).second;
    // Each row removed in this run drops the first equal row of the file; rows another instance
    // added stay.
    std::vector<Bookmark> rows = Split(file.rows_, removed).second;
    // Example: saved [A,B], current [B,A], file [C,A,B]. A and B sit at places 1 and 2 of the file
    // and take this list's order there, giving [C,B,A].
    if (kept != savedKept) {
        // This run reordered its rows: the rows it shares with the file take its order, in the
        // places they hold in the file.
        Counts shared = CountRows(kept);
        std::vector<std::size_t> places;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (int& left = shared[FormatRow(rows[i])]; left > 0) {
                --left;
                places.push_back(i);
            }
        }
        std::vector<Bookmark> atPlaces;
        for (std::size_t place : places) {
            atPlaces.push_back(rows[place]);
        }
        // ordered holds the shared rows in kept's order, one per place, so the loop below fills
        // exactly places.size() slots.
        const std::vector<Bookmark> ordered = Split(kept, CountRows(atPlaces)).first;
        for (std::size_t i = 0; i < places.size(); ++i) {
            rows[places[i]] = ordered[i];
        }
    }
    // New bookmarks go on top, where Add puts them.
    rows.insert(rows.begin(), newRows.begin(), newRows.end());
    BookmarkList merged;
    // With no rows left, the merged list keeps its constructor's empty row.
    if (!rows.empty()) {
        merged.rows_ = std::move(rows);
    }
    // The merged list is marked modified because the file differs from it until it is written and
    // adopted.
    merged.modified_ = true;
    return merged;
}

void BookmarkList::Adopt(const BookmarkList& merged) {
    rows_ = merged.rows_;
    modified_ = false;
    MarkSaved();
}

void BookmarkList::Add(Bookmark bookmark) {
    bookmark.name = OneLineText(bookmark.name);
    bookmark.text = OneLineText(bookmark.text);
    // The first row is replaced only when it is the placeholder of an empty list, so that a
    // bookmark whose name was cleared is never overwritten.
    if (IsEmpty()) {
        rows_.front() = std::move(bookmark);
    } else {
        rows_.insert(rows_.begin(), std::move(bookmark));
    }
    modified_ = true;
}

bool BookmarkList::MoveUp(std::size_t row) {
    // Row 0 has no row above it, and an out-of-range row is refused.
    if (row == 0 || row >= rows_.size()) {
        return false;
    }
    std::swap(rows_[row], rows_[row - 1]);
    modified_ = true;
    return true;
}

bool BookmarkList::MoveDown(std::size_t row) {
    if (row + 1 >= rows_.size()) {
        return false;
    }
    std::swap(rows_[row], rows_[row + 1]);
    modified_ = true;
    return true;
}

bool BookmarkList::Remove(std::size_t row) {
    // The placeholder of an empty list cannot be removed, so false means nothing changed.
    if (row >= rows_.size() || (rows_.size() == 1 && rows_.front().Empty())) {
        return false;
    }
    if (rows_.size() == 1) {
        // The last row is blanked rather than erased, so the list keeps its one row.
        rows_.front() = Bookmark{};
    } else {
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
    }
    modified_ = true;
    return true;
}

std::string DefaultBookmarkName(std::string_view path, const std::tm& now) {
    std::string name = DisplayPath(FileNamePart(path)) + "书签";
    // For "a.b.txt" the name becomes "a.b"; with no dot in the name, the appended suffix stays.
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) {
        name.resize(dot);
    }
    char stamp[32];
    // Each field takes two digits and the year is taken modulo 100; month 3 and day 9 give "0309".
    std::snprintf(stamp, sizeof stamp, "-%02d%02d%02d%02d%02d%02d", (now.tm_year + 1900) % 100,
                  now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
    return name + stamp;
}

std::string PercentText(std::int64_t curPage, std::int64_t pageCount) {
    // Integer division truncates, so page 3 of 8 gives 37; a page count of zero or less gives 0.
    const std::int64_t percent = pageCount > 0 ? curPage * 100 / pageCount : 0;
    return std::to_string(percent) + "%";
}

}  // namespace vellumar
