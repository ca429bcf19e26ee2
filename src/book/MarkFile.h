#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/IniFile.h"

namespace vellumar {

/// The mark-pen entries of every book, kept in "vmrtags.dat" between sessions.
///
/// One INI section per book that has marks, named by the book's full path (matched exactly,
/// as file names on Linux differ in case), holding its entries "key=colour?length?tag" in the order
/// they were added; two marks that start at the same byte share a key and both are kept. A book's
/// section is written anew at the end of the file, so the sections stand in the order their books
/// were last left, oldest first. Every change is written to the file at once, unless it leaves the
/// file as it was; before it, the file is read again when another instance changed it, so the
/// sections of the books this object did not store come from the file.
class MarkFile {
public:
    /// Sections kept by `Trim`.
    static constexpr std::size_t kMaxBooks = 100;

    /// Opens the file; a missing one is empty and created by the first change.
    explicit MarkFile(std::string path);

    /// The book's entries in order, every "key=value" line of its section. Entries whose key or
    /// length is not a decimal number are kept too: drawing and deleting marks ignore them, and
    /// storing the list back must not erase them from the file.
    std::vector<std::string> EntriesOf(std::string_view bookPath) const;
    /// Replaces the book's entries and moves its section to the end of the file; without
    /// entries the book has no section. Entry lines without "=" are left out. Returns false when
    /// the file could not be written (`LastError` says why; the change stays in memory).
    bool Store(std::string_view bookPath, const std::vector<std::string>& entries);
    /// Erases all but the last `keep` sections. Returns false when the file could not be written.
    bool Trim(std::size_t keep = kMaxBooks);

    /// The books that have sections, in file order.
    std::vector<std::string> Books() const;
    const std::string& LastError() const { return ini_.LastError(); }
    /// How the last write ended (`ReadOnly`: the user made the file read-only; it was left alone).
    WriteFailure LastFailure() const { return ini_.LastFailure(); }
    /// The file held lines that are no mark entries, or a book's section twice; it is kept as
    /// NAME.bak before it is first rewritten.
    bool HadUnreadableLines() const { return ini_.HadUnreadableLines(); }

private:
    IniFile ini_;
};

}  // namespace vellumar
