#pragma once

#include <string>

#include "collections/CollectionTree.h"

namespace vellumar {

/// "Favorite.dat" or "Cards.dat": reads the tree, and writes it back joined with whatever another
/// instance wrote there since (`TreeMerge`), keeping a damaged file as "NAME.bak" first.
class TreeFile {
public:
    /// `designedRoot` is the tree of a missing or empty file.
    TreeFile(std::string path, NodeSpec designedRoot);

    const std::string& Path() const { return path_; }
    /// The tree the file holds, remembered as saved; a missing file or one without lines gives
    /// the designed root alone.
    CollectionTree Load() const;
    /// Writes the tree when it changed. The file is read again first: the tree written is the
    /// file's as it is now with this run's changes on top, sorted by `less`, and the tree
    /// becomes that. A file that could not be read as written is first kept as "NAME.bak" (once
    /// a run); when that copy cannot be made nothing is written. A missing, unreadable or empty
    /// file takes the tree as it is. Returns an empty string on success (or when there was
    /// nothing to write), else why it failed; the tree then stays as it was, still modified.
    std::string SaveIfModified(CollectionTree& tree, const NameLess& less);

private:
    std::string path_;
    NodeSpec designedRoot_;
    bool backupKept_ = false;
};

}  // namespace vellumar
