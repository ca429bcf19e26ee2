/*
 * Holds the file browser's current folder and its listing without any window. SetDirectory reduces
 * a path to the drive list, an absolute folder or an archive path. UpdateFileList then rebuilds
 * columns and entries for it, restores the sort, picks the focus row and calls onListed. OpenEntry
 * and OneLevelUp navigate and set returnName_ so that the next listing focuses the entry just
 * left. Archive folders are listed through the ArchiveBrowser and file text is loaded by the
 * FileLoader.
 */
#include "browser/FileListState.h"

#include <QDateTime>
#include <algorithm>
#include <filesystem>

#include "browser/ArchiveBrowser.h"
#include "browser/ArchivePath.h"
#include "browser/DriveList.h"
#include "browser/FileSort.h"
#include "options/FileTypes.h"
#include "platform/Dialogs.h"
#include "platform/qt/PathText.h"

namespace vellumar {

namespace {

// Paths travel as QStrings that keep every byte of the file system's names (see PathText.h).
std::string Utf8(const QString& text) {
    return PathBytes(text);
}

QString FromUtf8(const std::string& text) {
    return PathText(text);
}

// The absolute form of a path, "." and ".." resolved by their text as the file list shows them.
std::string AbsolutePath(const std::string& path) {
    std::error_code ignored;
    // Errors are ignored, and lexically_normal resolves "." and ".." by text without following
    // links. Trailing slashes are then stripped except for a lone "/": "/home/u/./docs/" becomes
    // "/home/u/docs".
    std::string absolute = std::filesystem::absolute(path, ignored).lexically_normal().string();
    while (absolute.size() > 1 && absolute.back() == '/') {
        absolute.pop_back();
    }
    return absolute;
}

bool IsFolder(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

bool IsFile(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

QString AbsoluteFolder(const std::string& path) {
    // AbsolutePath strips every trailing slash first, so the result ends in exactly one and
    // compares equal to directory_ whatever form the caller passed.
    return FromUtf8(WithTrailingSlash(AbsolutePath(path)));
}

// An archive path with its archive file made absolute and its inner folder ending in "/".
QString NormalArchivePath(const QString& path) {
    const std::string value = Utf8(path);
    const std::string archive = AbsolutePath(ArchivePart(value));
    const std::string inside = InsideArchive(value);
    // The archive's top level keeps nothing after "|" while an inner folder ends in "/", so
    // "a.zip|sub" and "a.zip|sub/" normalize to the same text.
    return FromUtf8(archive + "|" + (inside.empty() ? inside : WithTrailingSlash(inside)));
}

FileEntry ArchiveEntry(const ArchiveItem& item) {
    FileEntry entry;
    entry.caption = QString::fromStdString(item.name);
    // A zero time means unknown and leaves the date blank.
    entry.subItems[FileEntry::Date] =
        item.modified == 0 ? QString() : FormatArchiveTime(item.modified);
    entry.subItems[FileEntry::FullPath] = FromUtf8(item.path);
    if (item.isFolder) {
        entry.icon = EntryIcon::ArchiveFolder;
        // Archive folders show a size of "0" and no attributes.
        entry.subItems[FileEntry::Size] = QStringLiteral("0");
        entry.subItems[FileEntry::Type] = ArchiveFolderTypeName();
        entry.subItems[FileEntry::Kind] = kKindDir;
    } else {
        entry.icon = EntryIcon::File;
        entry.subItems[FileEntry::Size] = SizeText(item.size);
        entry.subItems[FileEntry::Type] = FileTypeName(entry.caption);
        entry.subItems[FileEntry::Attributes] = AttributeLetters(item.attributes);
        entry.subItems[FileEntry::Kind] = kKindFile;
    }
    return entry;
}

bool IsArchiveFileName(const QString& path) {
    const std::string extension = UpperAscii(ExtensionOf(Utf8(path)));
    // Compared in upper case, so "Book.Zip" counts; any other extension does not.
    return extension == ".ZIP" || extension == ".RAR";
}

TypeCodeLookup BuiltInTypeCodes() {
    // The lambda shares ownership of the table, so every copy of the lookup keeps it alive.
    auto table = std::make_shared<FileTypeTable>(FileTypeTable::Defaults());
    return [table](const std::string& path) { return table->FileKind(NamePart(path)); };
}

}  // namespace

// Starts on the drive list with month-day-year dates. archives_ is declared before loader_, so it
// exists when the loader takes a reference to it. The loader's lambda calls typeCodeOf_ on each
// use, so a later SetTypeCodeLookup reaches the loader too.
FileListState::FileListState(std::string tempFolder, std::string pluginFolder)
    : directory_(FromUtf8(std::string(kDriveList))),
      dateFormat_{TDTFormat::dfMDY},
      typeCodeOf_(BuiltInTypeCodes()),
      archives_(std::make_unique<ArchiveBrowser>(
          tempFolder.empty() ? ArchiveBrowser::DefaultTempFolder() : std::move(tempFolder),
          std::move(pluginFolder))),
      loader_(std::make_unique<FileLoader>(
          *archives_, [this](const std::string& path) { return typeCodeOf_(path); })) {
    ApplyDateFormat(dateFormat_);
    // Only the drive-list columns are set here; entries stay empty until UpdateFileList runs.
    BuildColumns(true);
}

FileListState::~FileListState() = default;

void FileListState::SetDirectory(const QString& value) {
    const std::string text = Utf8(value);
    if (IsDriveList(text)) {
        // The drive list is relisted only when it is not already shown; the value is stored as
        // given.
        if (!IsDriveList(Utf8(directory_))) {
            directory_ = value;
            UpdateFileList();
        }
    } else if (!IsArchivePath(text)) {
        // Folders on this platform differ by letter case, so only the same folder is "no change".
        if (IsFolder(text)) {
            const QString folder = AbsoluteFolder(text);
            if (folder != directory_) {
                std::error_code ignored;
                // The process's current folder follows the list; if that fails, the list still
                // changes.
                std::filesystem::current_path(Utf8(folder), ignored);
                directory_ = folder;
                UpdateFileList();
            }
        }
    } else if (IsFile(ArchivePart(text))) {
        const QString archivePath = NormalArchivePath(value);
        if (archivePath != directory_) {
            directory_ = archivePath;
            UpdateFileList();
        }
    }
    if (onPathChange) {
        onPathChange();
    }
}

void FileListState::SetMask(const QString& mask) {
    // Each of these setters relists only on a real change of its option.
    if (mask != options_.mask) {
        options_.mask = mask;
        UpdateFileList();
    }
}

void FileListState::SetFileType(const std::set<TFileAttr>& fileType) {
    if (fileType != options_.fileType) {
        options_.fileType = fileType;
        UpdateFileList();
    }
}

void FileListState::SetShowFolders(bool show) {
    if (show != options_.showFolders) {
        options_.showFolders = show;
        UpdateFileList();
    }
}

void FileListState::SetZipEnabled(bool enabled) {
    if (enabled != options_.zipEnabled) {
        options_.zipEnabled = enabled;
        UpdateFileList();
    }
}

void FileListState::SetDateFormat(const std::set<TDTFormat>& formats) {
    // The date format always relists, even when unchanged, because dates are turned into entry
    // text during listing.
    dateFormat_ = formats;
    ApplyDateFormat(formats);
    UpdateFileList();
}

void FileListState::UpdateFileList() {
    // Entries and error start empty on every listing. BuildColumns resets the captions, which also
    // drops the old sort marker.
    entries_.clear();
    lastError_.clear();
    const std::string directory = Utf8(directory_);
    if (IsDriveList(directory)) {
        BuildColumns(true);
        entries_ = ListDrives();
    } else if (!IsArchivePath(directory)) {
        BuildColumns(false);
        entries_ = ListFolder(directory_, options_);
        AddRevealed();
    } else {
        BuildColumns(false);
        ListArchiveFolder();
    }
    // Re-sorts by the remembered column without toggling. As BuildColumns just reset the captions,
    // this also puts the marker back on that column.
    ApplySort(sortColumn_, false);
    ChooseFocusRow();
    if (onListed) {
        onListed();
    }
    // The dialog comes after onListed, so the window already shows whatever was listed.
    if (!lastError_.isEmpty()) {
        ReportError(lastError_);
    }
}

bool FileListState::Reveal(const QString& path) {
    const auto listed = [&] {
        return std::any_of(entries_.begin(), entries_.end(),
                           [&](const FileEntry& entry) { return entry.Path() == path; });
    };
    if (listed()) {
        return true;
    }
    const std::string directory = Utf8(directory_);
    if (IsDriveList(directory) || IsArchivePath(directory) ||
        path.left(path.lastIndexOf(u'/') + 1) != directory_ || !IsFile(Utf8(path))) {
        return false;  // only a file on disk in the folder shown is listed again
    }
    // Kept in revealed_ so that AddRevealed adds the file again on this and later listings of the
    // same folder.
    revealed_ = path;
    UpdateFileList();
    return listed();
}

void FileListState::AddRevealed() {
    if (revealed_.isEmpty() || revealed_.left(revealed_.lastIndexOf(u'/') + 1) != directory_) {
        revealed_.clear();  // its folder was left
        return;
    }
    for (const FileEntry& entry : entries_) {
        if (entry.Path() == revealed_) {
            return;
        }
    }
    // A second listing with every attribute allowed and folders off finds the file whatever the
    // mask and attribute filter hide.
    ListingOptions every;
    every.mask = QStringLiteral("*");
    every.fileType = {TFileAttr::ftReadOnly, TFileAttr::ftHidden, TFileAttr::ftSystem,
                      TFileAttr::ftArchive, TFileAttr::ftNormal};
    every.showFolders = false;
    for (FileEntry& entry : ListFolder(directory_, every)) {
        // Appended at the end; UpdateFileList sorts it into place afterwards.
        if (entry.Path() == revealed_ && entry.IsFile()) {
            entries_.push_back(std::move(entry));
            return;
        }
    }
}

void FileListState::RenameEntry(int row, const QString& caption, const QString& path) {
    // Out-of-range rows are ignored. The entry is not re-sorted, so it keeps its row until the
    // next listing.
    if (row < 0 || row >= static_cast<int>(entries_.size())) {
        return;
    }
    FileEntry& entry = entries_[static_cast<std::size_t>(row)];
    entry.caption = caption;
    entry.subItems[FileEntry::FullPath] = path;
}

void FileListState::ListArchiveFolder() {
    // The ".." entry is added even when the archive listing fails.
    entries_.push_back(ParentEntry(directory_, true));
    const ArchiveListing listing = archives_->ListFolder(Utf8(directory_), Utf8(options_.mask));
    for (const ArchiveItem& item : listing.items) {
        entries_.push_back(ArchiveEntry(item));
    }
    // The listing's error replaces lastError_ whether or not items came back.
    lastError_ = DisplayName(listing.error);
}

void FileListState::BuildColumns(bool driveList) {
    if (driveList) {
        // Both layouts fill the five-slot array. The drive list shows sizes in MB and free space
        // where folders show the modified date.
        columns_ = {ListColumn{"Name", 160, false}, ListColumn{"Size(MB)", 90, true},
                    ListColumn{"Type", 100, false}, ListColumn{"Free Space(MB)", 90, true},
                    ListColumn{"Attributes", 40, false}};
    } else {
        columns_ = {ListColumn{"Name", 160, false}, ListColumn{"Size(Bytes)", 90, true},
                    ListColumn{"Type", 90, false}, ListColumn{"Modified", 100, false},
                    ListColumn{"Attributes", 40, false}};
    }
}

void FileListState::SortByColumn(int column) {
    // Out-of-range columns are ignored, and onSorted is not called.
    if (column < 0 || column >= static_cast<int>(columns_.size())) {
        return;
    }
    ApplySort(column, true);
    if (onSorted) {
        onSorted();
    }
}

void FileListState::ApplySort(int column, bool toggle) {
    // With column 1 ascending, a click on 1 makes it descending. A click on 3 strips column 1's
    // marker and sorts column 3 ascending.
    if (column == sortColumn_) {
        if (toggle) {
            sortDescending_ = !sortDescending_;
        }
    } else {
        columns_[sortColumn_].caption = WithoutSortMarker(columns_[sortColumn_].caption);
        sortColumn_ = column;
        sortDescending_ = false;
    }
    columns_[column].caption = WithSortMarker(columns_[column].caption, sortDescending_);
    SortEntries(entries_, sortColumn_, sortDescending_);
}

void FileListState::ChooseFocusRow() {
    // With no entries, a pending return is not consumed and stays set for the next listing.
    focusRow_ = entries_.empty() ? -1 : 0;
    if (entries_.empty() || !returnPending_) {
        return;
    }
    returnPending_ = false;
    const bool driveList = IsDriveList(Utf8(directory_));
    for (std::size_t row = 0; row < entries_.size(); ++row) {
        // By the name in the path: a caption may show a name's bytes in another form.
        std::string path = Utf8(entries_[row].Path());
        // Trailing slashes are dropped so that a folder path "/a/b/" yields the name "b".
        while (path.size() > 1 && path.back() == '/') {
            path.pop_back();
        }
        // Drive-list rows are matched by full path, the form returnName_ takes when coming up from
        // "/".
        const QString key = driveList ? entries_[row].Path() : FromUtf8(NamePart(path));
        if (key == returnName_) {
            focusRow_ = static_cast<int>(row);
            return;
        }
    }
}

void FileListState::OneLevelUp() {
    returnPending_ = true;
    const std::string directory = WithTrailingSlash(Utf8(directory_));
    if (IsDriveList(Utf8(directory_))) {
        return;
    }
    if (directory == "/") {
        returnName_ = QStringLiteral("/");
        SetDirectory(FromUtf8(std::string(kDriveList)));
        return;
    }
    const std::string rest = directory.substr(0, directory.size() - 1);
    returnName_ = FromUtf8(NamePart(rest));
    SetDirectory(FromUtf8(ParentPart(rest)));
}

OpenResult FileListState::OpenEntry(int row) {
    if (row < 0 || row >= static_cast<int>(entries_.size())) {
        return OpenResult::Nothing;
    }
    // Copied, because OneLevelUp and SetDirectory relist, and a reference into entries_ would then
    // dangle.
    const FileEntry entry = entries_[static_cast<std::size_t>(row)];
    // ".." is recognized by the last name of the path, which ParentEntry builds as the folder plus
    // "..".
    if (NamePart(Utf8(entry.Path())) == "..") {
        OneLevelUp();
        return OpenResult::WentUp;
    }
    if (entry.IsFile()) {
        // A file counts as opened unless it is an archive to enter and entering fails. Inside an
        // archive, .zip and .rar members are treated as plain files.
        if (options_.zipEnabled && !IsArchivePath(Utf8(directory_)) &&
            IsArchiveFileName(entry.Path()) && !EnterArchive(entry)) {
            return OpenResult::Failed;
        }
        return OpenResult::OpenedFile;
    }
    if (entry.IsDir() || entry.IsDrive()) {
        const QString path = FromUtf8(WithTrailingSlash(Utf8(entry.Path())));
        // Only removable drives are checked before entering; a failed check leaves the current
        // folder shown.
        if (entry.IsDrive() &&
            entry.subItems[FileEntry::Type] == DriveTypeText(DriveType::Removable) &&
            !CheckDrive(path)) {
            return OpenResult::Failed;
        }
        SetDirectory(path);
        return OpenResult::EnteredFolder;
    }
    return OpenResult::Nothing;
}

bool FileListState::EnterArchive(const FileEntry& entry) {
    const std::string error = archives_->Enter(Utf8(entry.Path()));
    if (!error.empty()) {
        // Reported at once, because no listing follows to report it.
        lastError_ = DisplayName(error);
        ReportError(lastError_);
        return false;
    }
    // The trailing "|" names the archive's top level; SetDirectory normalizes the archive part to
    // an absolute path.
    SetDirectory(entry.Path() + "|");
    return true;
}

void FileListState::ReportError(const QString& message) {
    Dialogs().Message("Error", Utf8(message), MsgIcon::Error, MsgButtons::Ok);
}

void FileListState::LoadFileHead(const QString& path, std::int64_t headBytes, bool force) {
    loader_->LoadFileHead(Utf8(path), headBytes, force);
}

void FileListState::LoadFile(const QString& path, std::int64_t limit, bool force) {
    loader_->LoadFile(Utf8(path), limit, force);
}

void FileListState::SetTypeCodeLookup(TypeCodeLookup lookup) {
    // An empty lookup restores the built-in table, so the loader always has one to call.
    typeCodeOf_ = lookup ? std::move(lookup) : BuiltInTypeCodes();
}

}  // namespace vellumar
