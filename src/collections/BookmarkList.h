#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "collections/ParseOutcome.h"

namespace vellumar {

/// One named reading position: a row of the bookmark manager and a line of "vmrbm.dat".
struct Bookmark {
    /// UTF-8; never holds "?" once stored.
    std::string name;
    /// The book's full path, bytes as the file list names it (may be an archive member path).
    std::string file;
    /// The book offset of the first byte of the screen, decimal.
    std::string position;
    /// How far into the book, e.g. "42%".
    std::string percent;
    /// The screen's first display line, UTF-8.
    std::string text;

    bool Empty() const;
    bool operator==(const Bookmark&) const = default;
};

/// The bookmarks in the order the manager shows them, newest first, kept in "vmrbm.dat".
///
/// There is always at least one row; with no bookmark it is one empty row, stored as a line of
/// four "?".
class BookmarkList {
public:
    BookmarkList();

    /// Reads the lines of "vmrbm.dat" ("\n" or "\r\n" ends). Each line is name, file,
    /// position, percent and text joined by "?"; the text takes the rest of the line. A file
    /// path may hold "?" too: the fields are placed around the first "?number?number%?" after
    /// the name. Empty lines and rows are dropped; a short line fills the fields it has.
    static BookmarkList Parse(std::string_view text);
    /// Replaces the list by the lines of `text` as `Parse` does, and remembers them as the
    /// saved state. `Repaired` when a line does not come back as it was when written (a short
    /// line, a text that had to be converted).
    ParseOutcome Read(std::string_view text);
    /// One line per row, each ended by "\n".
    std::string Format() const;

    const std::vector<Bookmark>& Rows() const { return rows_; }
    std::size_t Size() const { return rows_.size(); }
    /// True when the only row is the empty one.
    bool IsEmpty() const { return rows_.size() == 1 && rows_.front().Empty(); }

    /// Puts `bookmark` in the first row; the rows below move down unless the first row was
    /// the empty one. Names and texts lose TABs and line breaks.
    void Add(Bookmark bookmark);
    /// Exchanges `row` with the row above; false on the first row or a row that does not exist.
    bool MoveUp(std::size_t row);
    /// Exchanges `row` with the row below; false on the last row or a row that does not exist.
    bool MoveDown(std::size_t row);
    /// Removes a row; the last remaining row is emptied instead.
    bool Remove(std::size_t row);

    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    /// Remembers the rows as they are now as what the file holds.
    void MarkSaved() { saved_ = rows_; }
    /// The list to write: `file` (the file as read now) with what this list added, removed and
    /// reordered since it was saved applied on top. New bookmarks go first; a removal takes one
    /// equal row of the file (bookmarks are never edited, so equal rows are the same bookmark);
    /// the rows both have take this list's order when it was changed; the file's other rows
    /// keep their places.
    BookmarkList MergedInto(const BookmarkList& file) const;
    /// Takes the rows of `merged` once it is written, and remembers them as saved.
    void Adopt(const BookmarkList& merged);

private:
    std::vector<Bookmark> rows_;
    /// The rows the file held when the list was last read or written.
    std::vector<Bookmark> saved_;
    bool modified_ = false;
};

/// The name a new bookmark gets: the file name (after the last "/" or "|") without its
/// extension, or with "书签" when it has none, then "-" and the time as YYMMDDHHMMSS.
std::string DefaultBookmarkName(std::string_view path, const std::tm& now);

/// `curPage` * 100 / `pageCount` followed by "%"; "0%" while the book has no screens.
std::string PercentText(std::int64_t curPage, std::int64_t pageCount);

}  // namespace vellumar
