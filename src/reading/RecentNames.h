#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/BookEncoding.h"
#include "platform/CodePage.h"

namespace vellumar {

/// The names the "Reopen" submenu shows for its paths, in UTF-8.
///
/// A path that is not UTF-8 (a book named in GBK or Big5) is read the way its book is: in the
/// encoding the reader chose for it, else the form it was read in during this run, else the form
/// detection finds at the start of its file, looked at once per path. A name alone seldom tells
/// GBK from Big5; the book's text does.
class RecentNames {
public:
    explicit RecentNames(const CodePage& running) : running_(&running) {}

    /// The book at `path` was read in `form`.
    void Remember(const std::string& path, BookEncoding form);
    /// The name to show for `path`; `chosen` is the encoding the reader picked for the book.
    std::string Text(const std::string& path, std::optional<BookEncoding> chosen);

private:
    std::optional<BookEncoding> FormOf(const std::string& path);

    const CodePage* running_;
    /// Per path, the book's form; nothing when its file could not be read.
    std::map<std::string, std::optional<BookEncoding>> forms_;
};

}  // namespace vellumar
