#pragma once

#include <cstdint>
#include <string>

namespace vellumar {

/// What the bookmark, favourite and card dialogs ask of the two top windows. Paths are bytes
/// as the file list names them.
class ICollectionsHost {
public:
    virtual ~ICollectionsHost() = default;
    /// The full path of the current file (the explorer's selected file).
    virtual std::string CurrentFile() const = 0;
    /// The reading window is in use (the explorer hidden).
    virtual bool ReadingActive() const = 0;
    /// Shows the reading book's screen that holds `offset` and repaints it.
    virtual void GotoOffset(std::int64_t offset) = 0;
    /// Stores `offset` as the book's reading position, so that it opens there.
    virtual void RememberPosition(const std::string& path, std::int64_t offset) = 0;
    /// Selects (and, while reading, opens) `path`; false when it cannot be found. `silent`
    /// leaves the not-found message to the caller.
    virtual bool OpenPath(const std::string& path, bool silent) = 0;
    /// Opens the selected file for reading from the explorer.
    virtual void OpenForReading() = 0;
    /// Asks about an unsaved edit of the reading book; false when the reader cancelled.
    virtual bool QuerySaveModified() = 0;
};

}  // namespace vellumar
