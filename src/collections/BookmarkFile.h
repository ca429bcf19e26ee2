#pragma once

#include <string>

#include "collections/BookmarkList.h"

namespace vellumar {

/// "vmrbm.dat": reads the bookmarks, and writes them back joined with whatever another instance
/// wrote there since (`BookmarkList::MergedInto`), keeping a damaged file as "vmrbm.dat.bak"
/// first.
class BookmarkFile {
public:
    explicit BookmarkFile(std::string path);

    const std::string& Path() const { return path_; }
    /// The bookmarks the file holds, remembered as saved; a missing file gives the empty list.
    BookmarkList Load() const;
    /// Writes the list when it changed, as `TreeFile::SaveIfModified` writes a tree: the file
    /// is read again, this run's changes go on top, a damaged file is kept as "NAME.bak" first
    /// (once a run), and the list becomes what was written. Returns an empty string on success
    /// (or when there was nothing to write), else why it failed.
    std::string SaveIfModified(BookmarkList& list);

private:
    std::string path_;
    bool backupKept_ = false;
};

}  // namespace vellumar
