#pragma once

#include <QString>
#include <QTreeView>
#include <cstdint>
#include <set>
#include <string>

#include "browser/FileListState.h"

namespace vellumar {

class FileListModel;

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

    QString Directory() const { return state_.Directory(); }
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

    FileListState& State() { return state_; }
    const FileListState& State() const { return state_; }

signals:
    void OnPathChange();
    void OnEnterDown();
    /// A click; also fired by Up and Down before the selection moves.
    void OnClick();
    void OnDblClick();
    void OnSelectItem(int row, bool selected);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void ShowListing();
    void ShowSorted();
    void ApplyColumns();
    void SelectRow(int row);
    void NoteSelectionChange(const QItemSelection& selected, const QItemSelection& deselected);
    void NoteCurrentChange(const QModelIndex& current);
    int FirstSelectedRow() const;

    FileListState state_;
    FileListModel* model_;
    QString selectedFile_;
    bool dblClickEnabled_ = true;
    bool popUpMenuEnabled_ = true;
    bool driveColumns_ = false;
    bool columnsShown_ = false;
};

}  // namespace vellumar
