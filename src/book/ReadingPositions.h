#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellumar {

/// Where the reader left each of the last books: the list kept in "bookmarks.dat".
///
/// One line per book, "path=offset", the offset being the book offset of the first byte of the
/// screen last seen. A book left at its start has no line; a new book goes to the top and the
/// list keeps at most 30 lines; a book already listed keeps its place when its offset changes.
/// Paths match exactly, as file names on Linux differ in case. A line whose value is not an
/// offset counts as 1 and is kept as it stands; lines without a path are dropped on reading.
///
/// Several instances may share the file, each saving it at its exit: a save reads the file again
/// and keeps what the others stored there, taking from this object only the books it was told
/// about (see `Merged`).
class ReadingPositions {
public:
    static constexpr std::size_t kMaxBooks = 30;

    struct Entry {
        std::string path;
        std::int64_t offset = 1;
        /// The stored value when it is not an offset (offset is then 1), written back unchanged.
        std::optional<std::string> unparsed;
    };

    /// Reads the list; a missing or unreadable file gives an empty list. Temporary files that a
    /// killed save left beside it long ago are removed.
    static ReadingPositions Load(const std::string& file);
    /// Writes the list whole through a temporary file, merged with the file as it is now; a file
    /// holding lines that could not be read is first kept as NAME.bak. Returns an empty string on
    /// success, else why it failed (`IsReadOnlyError` tells a read-only file apart).
    std::string Save(const std::string& file) const;
    /// The list a save writes over `stored`, the file as another instance may have left it: the
    /// books this object added stand first, newest first; then the stored lines in their order,
    /// with this object's offset for each book it moved on and without the books it left at their
    /// start; at most `kMaxBooks` lines.
    std::vector<Entry> Merged(const ReadingPositions& stored) const;

    /// The file as read held lines that saving would not write back: lines without a path or
    /// "=", and repeated paths (the first one counts).
    bool HadUnreadableLines() const { return unreadable_; }

    /// The offset to open the book at: its stored offset, or 1 when it has none.
    std::int64_t OffsetOf(std::string_view bookPath) const;
    /// Records where the reader left a book; an offset of 1 or less removes its line. Returns
    /// false for a path that cannot be stored (empty, or holding a line break).
    bool Remember(std::string_view bookPath, std::int64_t offset);

    /// The lines, most recently added book first.
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry>::iterator Find(std::string_view bookPath);
    std::vector<Entry>::const_iterator Find(std::string_view bookPath) const;

    std::vector<Entry> entries_;
    /// Books this object was told about, with the offsets they were left at (1: removed).
    std::vector<Entry> remembered_;
    bool unreadable_ = false;
};

}  // namespace vellumar
