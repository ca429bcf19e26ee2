/*
 * Saves the reading window's unsaved book text to a fresh file in the data folder when the program
 * must end without asking, and leaves the book's own file as it was. KeepUnsavedEdit takes the
 * book's title through BookFileName for a name, picks a path no earlier recovery holds through
 * FreeRecoveryPath, writes with the book's own encoding and reports the result on standard error.
 */
#include "app/EditRecovery.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "explorer/UnMain.h"
#include "reader/VMBook.h"

namespace vellumar {
namespace {

/// The last component of a book's path, an archive member's included; "Clipboard.txt" for
/// the clipboard's text, which has no file.
std::string BookFileName(const std::string& title, bool clipboard) {
    // Both "/" and "|" end a component, so a title "a/b.zip|c.txt" gives "c.txt"; a title ending
    // in either gives an empty name, which becomes "Clipboard.txt".
    const std::size_t slash = title.find_last_of("/|");
    std::string name = slash == std::string::npos ? title : title.substr(slash + 1);
    return clipboard || name.empty() ? "Clipboard.txt" : name;
}

/// A name no earlier recovery took: an edit kept before is never replaced.
std::string FreeRecoveryPath(const std::string& dataDir, const std::string& name) {
    std::error_code error;
    std::string path = dataDir + "recovered-" + name;
    // Tries "recovered-NAME", then "recovered-2-NAME", "recovered-3-NAME" and so on;
    // symlink_status makes even a dangling link count as taken.
    for (int n = 2; std::filesystem::symlink_status(path, error).type() !=
                    std::filesystem::file_type::not_found;
         ++n) {
        path = dataDir + "recovered-" + std::to_string(n) + "-" + name;
    }
    return path;
}

}  // namespace

RecoveredEdit KeepUnsavedEdit(TFmMain& explorer, const std::string& dataDir) {
    SessionFlags& flags = explorer.Flags();
    IReadingWindow* reading = explorer.ReadingWindow();
    // With no edit or no reading window, both fields stay empty.
    if (!flags.textModified || reading == nullptr) {
        return {};
    }
    TVMBook& book = reading->Book();
    const std::string title = book.Title();
    RecoveredEdit kept;
    const std::string path = FreeRecoveryPath(dataDir, BookFileName(title, flags.clipboardBook));
    kept.error = book.Book().SaveToFile(path, book.GetBookEncoding());
    if (kept.error.empty()) {
        kept.file = path;
        std::fprintf(stderr,
                     "vellumar: the unsaved edit of %s is kept in %s; the book is unchanged\n",
                     title.c_str(), path.c_str());
    } else {
        std::fprintf(stderr,
                     "vellumar: the unsaved edit of %s is lost (%s); the book is unchanged\n",
                     title.c_str(), kept.error.c_str());
    }
    // Cleared after a failed write too, so the close that follows does not ask about the edit.
    flags.textModified = false;
    return kept;
}

}  // namespace vellumar
