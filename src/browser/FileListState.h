#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "browser/EntryFormat.h"
#include "browser/FileEntry.h"
#include "browser/FileListing.h"
#include "browser/FileLoader.h"

namespace vellumar {

class ArchiveBrowser;

/// A column of the list: caption (with the sort marker when it is the sort column), width in
/// pixels and whether its texts are right-aligned.
struct ListColumn {
    QString caption;
    int width = 0;
    bool rightAligned = false;
};

/// What opening an entry did.
enum class OpenResult { Nothing, WentUp, EnteredFolder, OpenedFile, Failed };

/// The file list without its window: the current folder (the drive list, a folder on disk or a
/// folder inside an archive), the listed entries and columns, sorting, navigation and loading a
/// listed file's text. The window shows what this holds; `vellumar-tool list` prints it.
/// Runs on the UI thread.
class FileListState {
public:
    /// `tempFolder` is where archive members are extracted; `pluginFolder` empty means the
    /// program's plug-in folders.
    explicit FileListState(std::string tempFolder = {}, std::string pluginFolder = {});
    ~FileListState();
    FileListState(const FileListState&) = delete;
    FileListState& operator=(const FileListState&) = delete;

    /// Called after every write of the directory, whether it changed or not.
    std::function<void()> onPathChange;
    /// Called after every listing, once the entries are sorted.
    std::function<void()> onListed;
    /// Called after a header click or SortByColumn has sorted the entries again.
    std::function<void()> onSorted;

    const QString& Directory() const { return directory_; }
    /// Navigates: the drive list in any letter case; an existing folder (kept absolute, with a
    /// trailing "/", and made the process's current folder); or an archive path whose archive
    /// file exists. Anything else is ignored. Lists only when the value differs from the current
    /// one; calls onPathChange in every case.
    void SetDirectory(const QString& value);

    const QString& Mask() const { return options_.mask; }
    void SetMask(const QString& mask);
    const std::set<TFileAttr>& FileType() const { return options_.fileType; }
    void SetFileType(const std::set<TFileAttr>& fileType);
    bool ShowFolders() const { return options_.showFolders; }
    void SetShowFolders(bool show);
    /// .zip and .rar files are listed whatever the mask, and entered as folders.
    bool ZipEnabled() const { return options_.zipEnabled; }
    void SetZipEnabled(bool enabled);
    const std::set<TDTFormat>& DateFormat() const { return dateFormat_; }
    /// Applies the date order to every date text of the program and lists again.
    void SetDateFormat(const std::set<TDTFormat>& formats);

    /// Rebuilds columns and entries for the current directory.
    void UpdateFileList();
    /// Lists the file at `path`, in the current folder on disk, even when the mask hides it, until
    /// another folder is listed: a file opened by its name shows and is selected like any other.
    /// Returns whether the list now holds it.
    bool Reveal(const QString& path);
    /// Same as a click on the header of `column`: a second click reverses the order.
    void SortByColumn(int column);
    int SortColumn() const { return sortColumn_; }
    bool SortDescending() const { return sortDescending_; }

    /// Goes to the parent folder and remembers where it came from, so that the next listing
    /// selects that entry. From "/" it goes to the drive list, from an archive's top level to
    /// the archive's folder.
    void OneLevelUp();
    /// Opens the entry at `row`: ".." goes up, a folder or drive is entered, a .zip or .rar
    /// file is entered as a folder when ZipEnabled(); a file reports OpenedFile.
    OpenResult OpenEntry(int row);
    /// The row to select after the last listing: the entry the user came up from, else 0;
    /// -1 when the list is empty.
    int FocusRow() const { return focusRow_; }

    const std::vector<FileEntry>& Entries() const { return entries_; }
    /// Shows the entry at `row` under its new name and path after it was renamed on disk.
    void RenameEntry(int row, const QString& caption, const QString& path);
    const std::array<ListColumn, 5>& Columns() const { return columns_; }
    /// The last error of a listing or of entering an archive; empty when there was none.
    const QString& LastError() const { return lastError_; }

    /// Loads the text of a listed file (see FileLoader); `limit` 0 means the whole text.
    void LoadFile(const QString& path, std::int64_t limit, bool force);
    const std::string& LoadedText() const { return loader_->LoadedText(); }
    std::int64_t LoadedLength() const { return loader_->LoadedLength(); }
    std::string TakeLoadedText() { return loader_->TakeLoadedText(); }
    /// See FileLoader::LoadFileHead and TakeRest.
    void LoadFileHead(const QString& path, std::int64_t headBytes, bool force);
    std::function<std::size_t(char*, std::size_t)> TakeRest() { return loader_->TakeRest(); }
    /// The form of a converted document's text; nothing for a plain file (to be detected).
    std::optional<BookEncoding> LoadedEncoding() const { return loader_->LoadedEncoding(); }
    /// How a file's type code is found; by default from the built-in file types.
    void SetTypeCodeLookup(TypeCodeLookup lookup);
    /// How the memory left for a book is found; by default from the system.
    void SetMemoryBudget(MemoryBudget budget) { loader_->SetMemoryBudget(std::move(budget)); }
    /// Why the last load was refused for want of memory; empty otherwise.
    const std::string& MemoryError() const { return loader_->MemoryError(); }

    ArchiveBrowser& Archives() { return *archives_; }

private:
    void BuildColumns(bool driveList);
    void ListArchiveFolder();
    void ApplySort(int column, bool toggle);
    void ChooseFocusRow();
    void ReportError(const QString& message);
    void AddRevealed();
    bool EnterArchive(const FileEntry& entry);

    QString directory_;
    ListingOptions options_;
    std::set<TDTFormat> dateFormat_;
    std::vector<FileEntry> entries_;
    std::array<ListColumn, 5> columns_;
    int sortColumn_ = 0;
    bool sortDescending_ = false;
    QString returnName_;
    bool returnPending_ = false;
    int focusRow_ = -1;
    QString lastError_;
    QString revealed_;  // a file listed whatever the mask says, while its folder is listed
    TypeCodeLookup typeCodeOf_;
    std::unique_ptr<ArchiveBrowser> archives_;
    std::unique_ptr<FileLoader> loader_;
};

}  // namespace vellumar
