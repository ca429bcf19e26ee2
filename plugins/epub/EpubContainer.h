#pragma once

#include <archive.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vellumar::plugin {

/// The members of a ZIP container held in memory, inflated only when asked for, so that the
/// first document of a large book is read without inflating the rest. Members are read in the
/// container's order; asking for one behind the last read starts the walk again.
class EpubArchive {
public:
    /// Lists the members; the list ends at the first damaged header.
    explicit EpubArchive(std::string bytes);
    ~EpubArchive();
    EpubArchive(const EpubArchive&) = delete;
    EpubArchive& operator=(const EpubArchive&) = delete;

    /// Regular members in the container's order.
    const std::vector<std::string>& Names() const { return names_; }
    /// The bytes of member `index`; nothing when it is damaged or too large. A `prefix` above 0
    /// reads only that many bytes of it, as a preview needs, and a larger member is then no fault.
    std::optional<std::string> Read(std::size_t index, std::size_t prefix = 0);

private:
    bool Open();
    /// Moves the walk onto member `index`; false when it cannot get there.
    bool Seek(std::size_t index);

    std::string bytes_;
    std::vector<std::string> names_;
    archive* reader_ = nullptr;
    /// The regular member the walk stands on (its data not yet read); -1 before the first.
    std::ptrdiff_t at_ = -1;
};

/// What a reader needs of an EPUB book: its title and its documents in reading order.
struct EpubBook {
    /// The book's own title (UTF-8), empty when it has none.
    std::string title;
    /// The members that are the documents of the spine, in order, the documents the spine marks
    /// as aside from the reading order last.
    std::vector<std::size_t> documents;
    std::unique_ptr<EpubArchive> archive;
};

/// Reads the package of an EPUB book held in memory. A damaged container gives what can still be
/// read; when no package lists the documents, every HTML document of the container is read in
/// the container's order. Throws ConversionFailed when there is no document at all.
EpubBook ReadEpub(std::string bytes);

/// The container path that `href` (relative to the folder `base`, which is empty or ends in
/// "/") names: fragment dropped, %XX escapes decoded, "." and ".." resolved.
std::string ResolveHref(const std::string& base, const std::string& href);

}  // namespace vellumar::plugin
