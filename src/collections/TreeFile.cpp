#include "collections/TreeFile.h"

#include <optional>

#include "collections/TreeMerge.h"
#include "platform/AtomicFile.h"

namespace vellumar {

TreeFile::TreeFile(std::string path, NodeSpec designedRoot)
    : path_(std::move(path)), designedRoot_(std::move(designedRoot)) {}

CollectionTree TreeFile::Load() const {
    // A write killed before its rename leaves a temporary beside the file; it goes once old.
    RemoveStaleTemporaries(path_);
    CollectionTree tree(designedRoot_);
    if (std::optional<std::string> text = ReadWholeFile(path_)) {
        tree.Parse(*text);
    }
    return tree;
}

std::string TreeFile::SaveIfModified(CollectionTree& tree, const NameLess& less) {
    if (!tree.Modified()) {
        return {};
    }
    CollectionTree file(designedRoot_);
    ParseOutcome outcome = ParseOutcome::NoLines;
    if (std::optional<std::string> text = ReadWholeFile(path_)) {
        outcome = file.Parse(*text);
    }
    if (outcome == ParseOutcome::Repaired && !backupKept_) {
        // What could not be read as written is rewritten in the form it was read in: the file
        // as it was stays beside it, once, before the first rewrite.
        if (std::string error = KeepBackupCopy(path_); !error.empty()) {
            return error;
        }
        backupKept_ = true;
    }
    if (outcome == ParseOutcome::NoLines) {
        std::string error = WriteFileAtomically(path_, tree.Format());
        if (error.empty()) {
            tree.MarkSaved();
            tree.SetModified(false);
        }
        return error;
    }
    CollectionTree merged = TreeMerge::Merge(tree, std::move(file));
    merged.Sort(less);
    std::string error = WriteFileAtomically(path_, merged.Format());
    if (error.empty()) {
        tree.Adopt(std::move(merged));
        tree.MarkSaved();
        tree.SetModified(false);
    }
    return error;
}

}  // namespace vellumar
