#pragma once

#include <string>
#include <vector>

namespace vellumar::plugin {

/// What a reader needs of an EPUB book: its title and its documents in reading order.
struct EpubBook {
    /// The book's own title (UTF-8), empty when it has none.
    std::string title;
    /// The bytes of each document of the spine, in order, the documents the spine marks as
    /// aside from the reading order last.
    std::vector<std::string> documents;
};

/// Reads an EPUB book held in memory. A damaged container gives what can still be read; when
/// no package lists the documents, every HTML document of the container is read in the
/// container's order. Throws ConversionFailed when there is no document at all.
EpubBook ReadEpub(const std::string& bytes);

/// The container path that `href` (relative to the folder `base`, which is empty or ends in
/// "/") names: fragment dropped, %XX escapes decoded, "." and ".." resolved.
std::string ResolveHref(const std::string& base, const std::string& href);

}  // namespace vellumar::plugin
