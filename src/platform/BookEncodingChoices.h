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
/// through a temporary file on every change.
class BookEncodingChoices {
public:
    static constexpr std::size_t kMaxEntries = 500;
    static constexpr const char* kFileName = "encodings.dat";

    /// Reads `file` (a missing or unreadable file holds no choices; lines it cannot read are
    /// skipped).
    explicit BookEncodingChoices(std::string file);

    /// The encoding chosen for the book at `path` (matched exactly), if any.
    std::optional<BookEncoding> Find(const std::string& path) const;
    /// Remembers `choice` for `path` as the newest entry, or forgets the book's entry when there
    /// is no choice ("Auto"). Returns an empty string, or what went wrong writing the file (the
    /// choice is kept for this session then).
    [[nodiscard]] std::string Remember(const std::string& path, std::optional<BookEncoding> choice);

    /// Newest first.
    const std::vector<std::pair<std::string, BookEncoding>>& Entries() const { return entries_; }

private:
    std::string Save() const;

    std::string file_;
    std::vector<std::pair<std::string, BookEncoding>> entries_;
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
