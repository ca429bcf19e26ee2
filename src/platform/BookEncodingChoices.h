#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/BookEncoding.h"

namespace vellumar {

/// The encodings the user chose by hand for books whose guess was wrong, kept in a data file of
/// ours ("encodings.dat" in the data directory): one line per book, "NAME<TAB>PATH", newest
/// first, at most `kMaxEntries`. The file is read when the object is made and written whole
/// through a temporary file on every change. Instances share the file: before each write it is
/// read again, and the books this object was told about take this object's choice (newest first)
/// while every other book keeps the line the file holds.
class BookEncodingChoices {
public:
    static constexpr std::size_t kMaxEntries = 500;
    static constexpr const char* kFileName = "encodings.dat";

    /// Reads `file` (a missing or unreadable file holds no choices; lines it cannot read are
    /// skipped, and the file is kept as NAME.bak before it is first rewritten). Temporary files
    /// that a killed write left beside it long ago are removed.
    explicit BookEncodingChoices(std::string file);

    /// The encoding chosen for the book at `path` (matched exactly), if any.
    std::optional<BookEncoding> Find(const std::string& path) const;
    /// Remembers `choice` for `path` as the newest entry, or forgets the book's entry when there
    /// is no choice ("Auto"). Returns an empty string, or what went wrong writing the file (the
    /// choice is kept for this session then).
    [[nodiscard]] std::string Remember(const std::string& path, std::optional<BookEncoding> choice);

    /// Newest first.
    const std::vector<std::pair<std::string, BookEncoding>>& Entries() const { return entries_; }

    /// The file as last read held lines that a write would not keep: no tab, an encoding this
    /// program does not know, a book listed twice (the first line counts).
    bool HadUnreadableLines() const { return unreadable_; }

private:
    /// A choice made through this object; none when the book was set back to "Auto".
    struct OwnChoice {
        std::string path;
        std::optional<BookEncoding> choice;
    };

    std::string Save();

    std::string file_;
    std::vector<std::pair<std::string, BookEncoding>> entries_;
    /// Newest first; these win over the file's lines for their books.
    std::vector<OwnChoice> own_;
    bool unreadable_ = false;
    bool backedUp_ = false;
};

/// One entry of the reading window's "Encoding" submenu.
struct EncodingMenuItem {
    std::string caption;                 ///< "Auto", or an encoding's name
    std::optional<BookEncoding> choice;  ///< none for "Auto"
    bool checked = false;
};

/// The submenu for a book: "Auto" (checked when nothing is remembered for it) and every encoding
/// (the remembered one checked).
std::vector<EncodingMenuItem> EncodingMenu(std::optional<BookEncoding> remembered);

}  // namespace vellumar
