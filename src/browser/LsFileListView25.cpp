/*
 * Wraps a FileListState and a FileListModel in a report-style QTreeView. The state does the
 * listing, sorting, opening and loading, and reports back through its onListed, onSorted and
 * onPathChange callbacks; the view then rebuilds the model and puts the selection back. The
 * selection signals keep selectedFile_ current for the host. Keys, the context menu and caption
 * edits are passed to an optional IFileListOperations object, and a linked TLsDirTreeCombo25 is
 * kept in step from both sides.
 */
#include "browser/LsFileListView25.h"

#include <sys/statvfs.h>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSet>

#include <algorithm>
#include <filesystem>

#include "browser/ArchivePath.h"
#include "browser/DriveList.h"
#include "browser/FileListModel.h"
#include "browser/FileListOperations.h"
#include "browser/LsDirTreeCombo25.h"

namespace vellumar {

namespace {

// The busy cursor for the length of a scope, restored however the scope ends.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // Copying is shut off because each copy would restore the cursor once more and leave Qt's
    // stack of override cursors unbalanced.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

// state_ is declared before model_, so it is built first and the model receives a state that
// already holds both folders.
TLsFileListView25::TLsFileListView25(QWidget* parent, std::string tempFolder,
                                     std::string pluginFolder)
    : QTreeView(parent),
      state_(std::move(tempFolder), std::move(pluginFolder)),
      model_(new FileListModel(state_, this)) {
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    // columnsShown_ is still false here, so this first call always sizes the columns.
    ApplyColumns();

    // A fresh listing reselects the state's focus row, a sort keeps the user's selection, and a
    // path change is only passed on as a signal.
    state_.onListed = [this] { ShowListing(); };
    state_.onSorted = [this] { ShowSorted(); };
    state_.onPathChange = [this] { emit OnPathChange(); };
    // Sorting goes through the state, whose onSorted callback then runs ShowSorted; the view's own
    // sorting stays off, so Qt never reorders the rows.
    connect(header(), &QHeaderView::sectionClicked, this,
            [this](int section) { state_.SortByColumn(section); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TLsFileListView25::NoteSelectionChange);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TLsFileListView25::NoteCurrentChange);
    connect(this, &QAbstractItemView::clicked, this, [this] { emit OnClick(); });
    // Without file operations no caption can be edited.
    model_->canEditCaption = [this](int row) {
        return operations_ != nullptr && operations_->CanEditCaption(row);
    };
    model_->captionEdited = [this](int row, const QString& caption) {
        NoteCaptionEdited(row, caption);
    };
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (operations_ != nullptr && popUpMenuEnabled_) {
            // The menu opens a little right of and below the pointer.
            operations_->ShowContextMenu(viewport()->mapToGlobal(pos) + QPoint(10, 10));
        }
    });
}

TLsFileListView25::~TLsFileListView25() {
    // The combo holds a pointer back to this list and is told to drop it before the list goes
    // away.
    if (dirTree_ != nullptr) {
        dirTree_->SetFileList(nullptr);
    }
    // The model reads the state, which goes before the children are deleted.
    setModel(nullptr);
    // Operations kept as a child would be deleted by QWidget's destructor, when this object is
    // no longer a file list, and reach back into it: they go while it still is one.
    if (auto* owned = dynamic_cast<QObject*>(operations_);
        owned != nullptr && owned->parent() == this) {
        operations_ = nullptr;
        delete owned;
    }
}

// The pointer is not owned, except that the destructor deletes operations that are a QObject child
// of this view.
void TLsFileListView25::SetOperations(IFileListOperations* operations) {
    operations_ = operations;
}

void TLsFileListView25::NewFolder() {
    if (operations_ != nullptr) {
        operations_->NewFolder();
    }
}

void TLsFileListView25::RenameItem() {
    if (operations_ != nullptr) {
        operations_->RenameItem();
    }
}

void TLsFileListView25::DeleteItems() {
    if (operations_ != nullptr) {
        operations_->DeleteItems();
    }
}

void TLsFileListView25::EditAttributes() {
    if (operations_ != nullptr) {
        operations_->EditAttributes();
    }
}

void TLsFileListView25::CopyToClip(int mode) {
    if (operations_ != nullptr) {
        operations_->CopyToClip(mode);
    }
}

void TLsFileListView25::PasteItems() {
    if (operations_ != nullptr) {
        operations_->PasteItems();
    }
}

void TLsFileListView25::ShellOpenItem() {
    if (operations_ != nullptr) {
        operations_->ShellOpenItem();
    }
}

void TLsFileListView25::FindInFolder() {
    if (operations_ != nullptr) {
        operations_->FindInFolder();
    }
}

std::vector<int> TLsFileListView25::SelectedRows() const {
    std::vector<int> rows;
    // selectedRows() lists the fully selected rows in the order they were selected, so the rows
    // are sorted into list order.
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TLsFileListView25::EditCaption(int row) {
    // A row that is negative or past the end starts no edit.
    if (row >= 0 && row < model_->rowCount()) {
        const QModelIndex index = model_->index(row, 0);
        scrollTo(index);
        edit(index);
    }
}

TLsDirTreeCombo25* TLsFileListView25::DirTree() const {
    return dirTree_;
}

void TLsFileListView25::SetDirTree(TLsDirTreeCombo25* combo) {
    // This test ends the round trip: when the combo calls back with the same combo, nothing more
    // happens.
    if (dirTree_ == combo) {
        return;
    }
    TLsDirTreeCombo25* previous = dirTree_;
    // dirTree_ is set before either combo is called, so any call back into this method already
    // sees the new link.
    dirTree_ = combo;
    if (previous != nullptr && previous->FileList() == this) {
        previous->SetFileList(nullptr);
    }
    if (combo != nullptr && combo->FileList() != this) {
        combo->SetFileList(this);
    }
}

void TLsFileListView25::SetDirectory(const QString& directory) {
    // The cursor stays busy until the state has listed the new folder and its callbacks have
    // refreshed the view.
    BusyCursor busy;
    state_.SetDirectory(directory);
}

void TLsFileListView25::UpdateFileList() {
    BusyCursor busy;
    state_.UpdateFileList();
}

void TLsFileListView25::OneLevelUp() {
    BusyCursor busy;
    state_.OneLevelUp();
}

std::int64_t TLsFileListView25::DriveFreeSpace() const {
    const std::string directory = DirectoryPath();
    // The drive list has no volume of its own, so it reports no free space.
    if (IsDriveList(directory)) {
        return 0;
    }
    // For an archive path the space is measured for ArchivePart of that path, not for the folder
    // inside the archive.
    const std::string folder = IsArchivePath(directory) ? ArchivePart(directory) : directory;
    struct statvfs volume {};
    if (::statvfs(folder.c_str(), &volume) != 0) {
        return 0;
    }
    // f_bfree counts every free block, including those kept for the superuser, and f_frsize is the
    // size of one block.
    const auto bytes = static_cast<std::int64_t>(volume.f_bfree) * volume.f_frsize;
    // Rounds to the nearest KiB: 1535 bytes give (1535 + 512) / 1024 = 1, and 1536 bytes give 2.
    return (bytes + 512) / 1024;
}

int TLsFileListView25::SelectedNumber() const {
    const int selected = static_cast<int>(selectionModel()->selectedRows().size());
    // With nothing selected the count of all listed entries is returned, so a listing of 12
    // entries with no selection gives 12.
    return selected > 0 ? selected : static_cast<int>(state_.Entries().size());
}

std::int64_t TLsFileListView25::SelectedSize() const {
    std::int64_t total = 0;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        // The model's rows follow the order of the state's entries, so a row number indexes
        // Entries() directly.
        const FileEntry& entry = state_.Entries()[static_cast<std::size_t>(index.row())];
        const std::string path = PathBytes(entry.Path());
        // Folders, drives and archive members have no file of their own on disk and add nothing.
        if (!entry.IsFile() || IsArchivePath(path)) {
            continue;
        }
        std::error_code error;
        // The error_code overload does not throw, and a size that cannot be read adds nothing.
        const auto size = std::filesystem::file_size(path, error);
        if (!error) {
            total += static_cast<std::int64_t>(size);
        }
    }
    return total;
}

void TLsFileListView25::OpenItem() {
    const int row = FirstSelectedRow();
    if (row < 0) {
        return;
    }
    // The inner scope ends the busy cursor before OnEnterDown is emitted, so its handlers run with
    // the normal cursor.
    OpenResult result;
    {
        BusyCursor busy;
        result = state_.OpenEntry(row);
    }
    if (result == OpenResult::OpenedFile) {
        emit OnEnterDown();
    }
}

void TLsFileListView25::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is dropped, so Enter on the keypad and keypad keys pressed with Ctrl match
    // the tests below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool selected = selectionModel()->hasSelection();
    // Each Ctrl shortcut is accepted and returns even when it does nothing, so the base view never
    // sees it.
    if (modifiers == Qt::ControlModifier) {
        switch (event->key()) {
            case Qt::Key_C:
                if (selected) {
                    CopyToClip(0);
                }
                event->accept();
                return;
            case Qt::Key_X:
                if (selected) {
                    CopyToClip(2);
                }
                event->accept();
                return;
            case Qt::Key_V:
                PasteItems();
                event->accept();
                return;
            case Qt::Key_W:
                if (selected) {
                    ShellOpenItem();
                }
                event->accept();
                return;
            case Qt::Key_N:
                // No folder can be created in the drive list.
                if (!IsDriveList(Directory().toStdString())) {
                    NewFolder();
                }
                event->accept();
                return;
            default:
                break;
        }
    }
    // While a caption is being edited these keys go to the base view unchanged. The keys that end
    // with break still reach the base view after their action.
    if (modifiers == Qt::NoModifier && state() != QAbstractItemView::EditingState) {
        switch (event->key()) {
            case Qt::Key_Backspace:
                OneLevelUp();
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (FirstSelectedRow() >= 0) {
                    OpenItem();
                }
                // Opening is this key's whole job; the view's own handling would start an edit.
                event->accept();
                return;
            case Qt::Key_Up:
            // OnClick is emitted before the base view moves the current row.
            case Qt::Key_Down:
                emit OnClick();
                break;
            case Qt::Key_F5:
                UpdateFileList();
                break;
            case Qt::Key_Delete:
                if (selected) {
                    DeleteItems();
                }
                break;
            case Qt::Key_F2:
                if (selected) {
                    RenameItem();
                }
                // The view's own F2 would start an edit the file operations did not allow.
                event->accept();
                return;
            case Qt::Key_F3:
                FindInFolder();
                break;
            case Qt::Key_F4:
                // Keyboard focus moves to the combo whether the tree has just opened or closed.
                if (dirTree_ != nullptr) {
                    dirTree_->ToggleDropDown();
                    dirTree_->setFocus();
                }
                break;
            case Qt::Key_Escape:
                if (dirTree_ != nullptr && dirTree_->DroppedDown()) {
                    dirTree_->ToggleDropDown();
                }
                break;
            default:
                break;
        }
    }
    QTreeView::keyPressEvent(event);
}

void TLsFileListView25::mouseDoubleClickEvent(QMouseEvent* event) {
    // The event is accepted and not passed to the base view, so a double click neither starts an
    // edit nor expands anything, even when dblClickEnabled_ is off.
    event->accept();
    if (dblClickEnabled_) {
        emit OnDblClick();
        OpenItem();
    }
}

void TLsFileListView25::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // A refused name is told in a message box, which has the keyboard while the editor closes;
    // when the window gets it back the editor is gone, and the keys would go to whatever
    // follows it. They belong to the list again, unless the user has moved on to another
    // control of the window.
    QWidget* focus = window()->focusWidget();
    // When no widget of the window has focus, the keys are also taken as having been with the
    // editor.
    const bool keysWereHere =
        focus == nullptr || (editor != nullptr && (focus == editor || editor->isAncestorOf(focus)));
    QTreeView::closeEditor(editor, hint);
    if (keysWereHere && focusPolicy() != Qt::NoFocus) {
        setFocus(Qt::OtherFocusReason);
    }
}

void TLsFileListView25::ShowListing() {
    // Painting is held off while the model is rebuilt and the columns and selection are restored,
    // so the pane is drawn once.
    setUpdatesEnabled(false);
    model_->Refresh();
    ApplyColumns();
    SelectRow(state_.FocusRow());
    setUpdatesEnabled(true);
}

void TLsFileListView25::ShowSorted() {
    // A sort keeps the selection and the current entry; the model is rebuilt, so they are
    // found again by their full paths.
    QSet<QString> selectedPaths;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        // The model's tooltip role is read as the entry's full path, the same value compared with
        // Entries()[row].Path() after the refresh.
        selectedPaths.insert(model_->data(index, Qt::ToolTipRole).toString());
    }
    const QString currentPath = currentIndex().isValid()
                                    ? model_->data(currentIndex(), Qt::ToolTipRole).toString()
                                    : QString();
    // Selecting rows again fires NoteSelectionChange and NoteCurrentChange, which rewrite
    // selectedFile_; it is saved here and put back at the end.
    const QString keptSelectedFile = selectedFile_;
    setUpdatesEnabled(false);
    model_->Refresh();
    QItemSelection selection;
    int currentRow = -1;
    for (int row = 0; row < model_->rowCount(); ++row) {
        const QString& path = state_.Entries()[static_cast<std::size_t>(row)].Path();
        if (selectedPaths.contains(path)) {
            selection.select(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
        }
        // A path that is no longer listed leaves currentRow at -1, and the current index is then
        // left to the model.
        if (currentRow < 0 && path == currentPath) {
            currentRow = row;
        }
    }
    if (currentRow >= 0) {
        // NoUpdate moves the focus without touching the selection, which the next call sets in
        // full.
        selectionModel()->setCurrentIndex(model_->index(currentRow, 0),
                                          QItemSelectionModel::NoUpdate);
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    selectedFile_ = keptSelectedFile;
    setUpdatesEnabled(true);
}

void TLsFileListView25::ApplyColumns() {
    // The drive list and a folder use different column sets, and widths are taken from
    // state_.Columns() only when the listing switches from one set to the other.
    const bool driveColumns = IsDriveList(DirectoryPath());
    if (columnsShown_ && driveColumns == driveColumns_) {
        return;  // the same column set keeps the widths the user gave it
    }
    columnsShown_ = true;
    driveColumns_ = driveColumns;
    const auto& columns = state_.Columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        header()->resizeSection(static_cast<int>(i), columns[i].width);
    }
}

void TLsFileListView25::SelectRow(int row) {
    if (row < 0 || row >= model_->rowCount()) {
        return;
    }
    const QModelIndex index = model_->index(row, 0);
    // ClearAndSelect with Rows makes the row the only selected entry and the current one.
    selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void TLsFileListView25::NoteSelectionChange(const QItemSelection& selected,
                                            const QItemSelection& deselected) {
    QList<int> changedRows;
    for (const QModelIndex& index : selected.indexes()) {
        // Each selected row brings one index per column, so only column 0 is counted, giving one
        // OnSelectItem per row.
        if (index.column() == 0) {
            changedRows.append(index.row());
            emit OnSelectItem(index.row(), true);
        }
    }
    for (const QModelIndex& index : deselected.indexes()) {
        if (index.column() == 0) {
            changedRows.append(index.row());
            emit OnSelectItem(index.row(), false);
        }
    }
    // An emptied selection keeps the last selectedFile_.
    if (!selectionModel()->hasSelection() || changedRows.isEmpty()) {
        return;
    }
    // The entry that changed last is the one the user moved to: the current one when it took
    // part in the change.
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    // Shift-selecting rows 3 to 5 with the focus ending on 5 gives row 5; when the current row is
    // not among the changed rows, the last changed row is taken.
    const int row = changedRows.contains(current) ? current : changedRows.last();
    if (row >= 0 && row < static_cast<int>(state_.Entries().size())) {
        selectedFile_ = state_.Entries()[static_cast<std::size_t>(row)].Path();
    }
}

// Moving the focus counts as a change of the entry too, while something is selected.
void TLsFileListView25::NoteCurrentChange(const QModelIndex& current) {
    // The bounds test keeps a current index left over from an older model from reading past the
    // entries.
    if (current.isValid() && selectionModel()->hasSelection() &&
        current.row() < static_cast<int>(state_.Entries().size())) {
        selectedFile_ = state_.Entries()[static_cast<std::size_t>(current.row())].Path();
    }
}

void TLsFileListView25::NoteCaptionEdited(int row, const QString& caption) {
    if (operations_ == nullptr) {
        return;
    }
    // An out-of-range row gives an empty path, which the test below treats as a refused edit.
    const auto pathAt = [this](int at) {
        const auto& entries = state_.Entries();
        return at >= 0 && at < static_cast<int>(entries.size())
                   ? entries[static_cast<std::size_t>(at)].Path()
                   : QString();
    };
    const QString before = pathAt(row);
    // The operations may rename the file, after which the state's entry at this row holds the new
    // path; comparing the paths before and after shows whether that happened.
    operations_->CaptionEdited(row, caption);
    const QString after = pathAt(row);
    if (after.isEmpty() || after == before) {
        return;  // refused, or nothing changed
    }
    // A change of an entry's text makes it the current file, as a change of its selection does.
    if (selectionModel()->hasSelection()) {
        selectedFile_ = after;
    }
    emit OnItemRenamed(row);
}

int TLsFileListView25::FirstSelectedRow() const {
    // selectedRows() is in selection order, not list order, so the lowest row is searched for.
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return -1;
    }
    return std::min_element(
               rows.begin(), rows.end(),
               [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); })
        ->row();
}

}  // namespace vellumar
