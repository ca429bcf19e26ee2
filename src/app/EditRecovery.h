#pragma once

#include <string>

namespace vellumar {

class TFmMain;

/// Where an unsaved edit went when the program had to end without asking.
struct RecoveredEdit {
    /// The file it was written to; empty when there was no edit or it could not be written.
    std::string file;
    /// Why it could not be written; empty otherwise.
    std::string error;
};

/// Keeps the reading window's unsaved edit in a new file "recovered-NAME" of the data folder
/// (NAME is the book's file name) and leaves the book itself as it was, for a close that may not
/// wait for the reader's answer. Either way the edit no longer counts as unsaved, so the close
/// does not ask about it; the log says where it went or that it was lost.
RecoveredEdit KeepUnsavedEdit(TFmMain& explorer, const std::string& dataDir);

}  // namespace vellumar
