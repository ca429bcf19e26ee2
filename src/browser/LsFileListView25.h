#pragma once

#include <QPointer>
#include <QString>
#include <QTreeView>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "browser/FileListState.h"
#include "platform/qt/PathText.h"

namespace vellumar {

class FileListModel;
class IFileListOperations;
class TLsDirTreeCombo25;

/// The explorer's file pane: a report list of the drive list, a folder on disk or a folder
/// inside a ZIP or RAR archive, with five columns sorted by a click on their header. It keeps
/// track of which file is current, opens entries with Enter or a double click, goes up with
/// Backspace, and loads the text of a listed file for the book view.
class TLsFileListView25 : public QTreeView {
    Q_OBJECT
public:
    /// `tempFolder` receives extracted archive members; empty means the user's temporary
    /// folder. `pluginFolder` empty means the program's plug-in folders.
    explicit TLsFileListView25(QWidget* parent = nullptr, std::string tempFolder = {},
                               std::string pluginFolder = {});
    ~TLsFileListView25() override;

    /// The current folder. Paths here keep every byte of the names (PathText); turn them into
    /// bytes with PathBytes, or use the byte forms DirectoryPath and SelectedPath.
    QString Directory() const { return state_.Directory(); }
    /// The current folder as the file system's bytes (or "Drives", or an archive path).
    std::string DirectoryPath() const { return PathBytes(Directory()); }
    /// Navigates to the drive list, a folder or an archive folder; fires OnPathChange always.
    void SetDirectory(const QString& directory);
    QString Mask() const { return state_.Mask(); }
    void SetMask(const QString& mask) { state_.SetMask(mask); }
    std::set<TFileAttr> FileType() const { return state_.FileType(); }
    void SetFileType(const std::set<TFileAttr>& fileType) { state_.SetFileType(fileType); }
    bool ShowFolders() const { return state_.ShowFolders(); }
    void SetShowFolders(bool show) { state_.SetShowFolders(show); }
    bool ZipEnabled() const { return state_.ZipEnabled(); }
    void SetZipEnabled(bool enabled) { state_.SetZipEnabled(enabled); }
    std::set<TDTFormat> DateFormat() const { return state_.DateFormat(); }
    void SetDateFormat(const std::set<TDTFormat>& formats) { state_.SetDateFormat(formats); }
    /// A double click opens the entry.
    bool DblClickEnabled() const { return dblClickEnabled_; }
    void SetDblClickEnabled(bool enabled) { dblClickEnabled_ = enabled; }
    /// Kept for the context menu of the file operations.
    bool PopUpMenuEnabled() const { return popUpMenuEnabled_; }
    void SetPopUpMenuEnabled(bool enabled) { popUpMenuEnabled_ = enabled; }

    /// Free KiB of the volume holding the current folder; 0 for the drive list.
    std::int64_t DriveFreeSpace() const;
    /// The number of selected entries, or of all entries when none is selected.
    int SelectedNumber() const;
    /// Bytes of the selected files on disk; folders, drives and archive members add nothing.
    std::int64_t SelectedSize() const;
    /// The full path of the entry that changed last while something was selected; the host's
    /// current file. Not cleared when the selection empties.
    const QString& SelectedFile() const { return selectedFile_; }
    /// SelectedFile as the file system's bytes, for opening it or storing it.
    std::string SelectedPath() const { return PathBytes(selectedFile_); }

    /// Lists the current folder again, showing the busy cursor meanwhile.
    void UpdateFileList();
    /// Goes to the parent folder and selects the entry the user came from.
    void OneLevelUp();
    /// Opens the first selected entry; fires OnEnterDown for a file (also after entering an
    /// archive).
    void OpenItem();
    /// Same as a click on the header of `column`.
    void SortByColumn(int column) { state_.SortByColumn(column); }

    void LoadFile(const QString& path, std::int64_t limit, bool force) {
        state_.LoadFile(path, limit, force);
    }
    const std::string& LoadedText() const { return state_.LoadedText(); }
    std::int64_t LoadedLength() const { return state_.LoadedLength(); }
    std::string TakeLoadedText() { return state_.TakeLoadedText(); }
    /// The form of a converted document's text; nothing for a plain file (to be detected).
    std::optional<BookEncoding> LoadedEncoding() const { return state_.LoadedEncoding(); }

    /// The list's own read-only setting: nothing is created or renamed in it.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    /// The file operations behind the keys, the context menu and caption editing; not owned.
    /// Without them those keys do nothing.
    IFileListOperations* Operations() const { return operations_; }
    void SetOperations(IFileListOperations* operations);

    void NewFolder();
    void RenameItem();
    void DeleteItems();
    void EditAttributes();
    /// `mode` 0 copies the selected entries to the clipboard, 2 cuts them.
    void CopyToClip(int mode);
    void PasteItems();
    void ShellOpenItem();
    void FindInFolder();

    /// The rows of the selected entries, in list order.
    std::vector<int> SelectedRows() const;
    /// Selects and focuses the entry at `row` alone.
    void SelectOnly(int row) { SelectRow(row); }
    /// Starts editing the caption of the entry at `row` in place.
    void EditCaption(int row);

    /// The linked directory tree combo; the link is dropped when the combo goes away.
    TLsDirTreeCombo25* DirTree() const;
    void SetDirTree(TLsDirTreeCombo25* combo);

    FileListState& State() { return state_; }
    const FileListState& State() const { return state_; }

signals:
    void OnPathChange();
    void OnEnterDown();
    /// A click; also fired by Up and Down before the selection moves.
    void OnClick();
    void OnDblClick();
    void OnSelectItem(int row, bool selected);
    /// The entry at `row` was renamed on disk and shows its new name and path.
    void OnItemRenamed(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void ShowListing();
    void ShowSorted();
    void ApplyColumns();
    void SelectRow(int row);
    void NoteSelectionChange(const QItemSelection& selected, const QItemSelection& deselected);
    void NoteCurrentChange(const QModelIndex& current);
    void NoteCaptionEdited(int row, const QString& caption);
    int FirstSelectedRow() const;

    FileListState state_;
    FileListModel* model_;
    QString selectedFile_;
    IFileListOperations* operations_ = nullptr;
    QPointer<TLsDirTreeCombo25> dirTree_;
    bool readOnly_ = false;
    bool dblClickEnabled_ = true;
    bool popUpMenuEnabled_ = true;
    bool driveColumns_ = false;
    bool columnsShown_ = false;
};

}  // namespace vellumar
