/*
 * Loads and saves the bookmark file. Saving rereads the file, merges this run's changes onto it,
 * keeps one backup of a damaged file per object and writes atomically.
 */
#include "collections/BookmarkFile.h"

#include <optional>

#include "platform/AtomicFile.h"

namespace vellumar {

BookmarkFile::BookmarkFile(std::string path) : path_(std::move(path)) {}

BookmarkList BookmarkFile::Load() const {
    // A write killed before its rename leaves a temporary beside the file; it goes once old.
    RemoveStaleTemporaries(path_);
    BookmarkList list;
    if (std::optional<std::string> text = ReadWholeFile(path_)) {
        list.Read(*text);
    }
    return list;
}

std::string BookmarkFile::SaveIfModified(BookmarkList& list) {
    if (!list.Modified()) {
        return {};
    }
    BookmarkList file;
    // A missing or empty file stays NoLines, so the list is written as it stands, without merging.
    ParseOutcome outcome = ParseOutcome::NoLines;
    if (std::optional<std::string> text = ReadWholeFile(path_)) {
        outcome = file.Read(*text);
    }
    if (outcome == ParseOutcome::Repaired && !backupKept_) {
        if (std::string error = KeepBackupCopy(path_); !error.empty()) {
            return error;
        }
        // Set only after the copy succeeded, so a failed copy is tried again on the next save.
        backupKept_ = true;
    }
    const BookmarkList merged = outcome == ParseOutcome::NoLines ? list : list.MergedInto(file);
    std::string error = WriteFileAtomically(path_, merged.Format());
    if (error.empty()) {
        // After a failed write the list keeps its changes and stays modified, so a later save
        // tries again.
        list.Adopt(merged);
    }
    return error;
}

}  // namespace vellumar
