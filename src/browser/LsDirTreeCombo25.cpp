/*
 * Makes a read-only box that names the current folder and drops down a popup tree of the drives
 * and their folders. The tree, TLsDirTreeView, reads a folder's sub-folders only the first time it
 * is expanded or searched, marking the node in kFilledRole. It forwards keys and node clicks to
 * the box. Choosing a node hides the popup, shows the node's caption and icon in the box, and
 * passes its path, ending in "/", to a linked file list. The list's OnPathChange comes back
 * through FollowList to SelectPath, which walks the tree from the matching volume down to the
 * folder.
 */
#include "browser/LsDirTreeCombo25.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStorageInfo>
#include <QToolButton>

#include "browser/ArchivePath.h"
#include "browser/DriveList.h"
#include "browser/LsFileListView25.h"

namespace vellumar {
namespace {

// A node's folder path, kept without a trailing slash except for "/", and whether its sub-folders
// have been read.
constexpr int kPathRole = Qt::UserRole;
constexpr int kFilledRole = Qt::UserRole + 1;

QString WithSlash(const QString& path) {
    return path.endsWith(u'/') ? path : path + u'/';
}

QString DriveListPath() {
    // The root node carries this path, so choosing the root hands it to the file list as its
    // directory.
    return QString::fromUtf8(kDriveList.data(), static_cast<qsizetype>(kDriveList.size()));
}

QFileIconProvider& Icons() {
    // One provider serves every node's icon and is made on first use.
    static QFileIconProvider provider;
    return provider;
}

QTreeWidgetItem* MakeNode(QTreeWidgetItem* parent, const QString& caption, const QString& path,
                          bool hasChildren) {
    auto* node = new QTreeWidgetItem(parent, {caption});
    node->setData(0, kPathRole, path);
    node->setIcon(0, Icons().icon(QFileIconProvider::Folder));
    // A node that may have sub-folders shows an expand arrow before they are read; expanding it
    // then reads them through FillOnce.
    node->setChildIndicatorPolicy(hasChildren ? QTreeWidgetItem::ShowIndicator
                                              : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return node;
}

void CollapseAll(QTreeWidgetItem* node) {
    for (int i = 0; i < node->childCount(); ++i) {
        // Children are collapsed before their parent, so a node opened later shows its sub-folders
        // closed.
        CollapseAll(node->child(i));
    }
    node->setExpanded(false);
}

}  // namespace

TLsDirTreeView::TLsDirTreeView(TLsDirTreeCombo25& combo) : QTreeWidget(nullptr), combo_(combo) {
    // A window of its own that floats above everything and closes on a click outside.
    setWindowFlags(Qt::Popup);
    setHeaderHidden(true);
    setColumnCount(1);
    // Mouse tracking makes itemEntered fire on plain movement, which the hover selection below
    // needs.
    setMouseTracking(true);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // Expanding a node is what reads its sub-folders.
    connect(this, &QTreeWidget::itemExpanded, this, &TLsDirTreeView::FillOnce);
    // Moving over a node selects it.
    connect(this, &QTreeWidget::itemEntered, this,
            [this](QTreeWidgetItem* item) { setCurrentItem(item); });
}

void TLsDirTreeView::FillDrives() {
    setUpdatesEnabled(false);
    clear();
    auto* root = new QTreeWidgetItem(this, {QStringLiteral("Computer")});
    root->setData(0, kPathRole, DriveListPath());
    // Marked as read, since its children are the drives added here and not folders read from disk.
    root->setData(0, kFilledRole, true);
    root->setIcon(0, Icons().icon(QFileIconProvider::Computer));
    for (const FileEntry& drive : ListDrives()) {
        QString path = drive.Path();
        // The trailing slash is cut except on "/": "/media/usb/" is kept as "/media/usb".
        // SelectPath and ChooseNode add the slash back.
        if (path.size() > 1 && path.endsWith(u'/')) {
            path.chop(1);
        }
        // A drive always shows an arrow; whether it has folders is found out only when it is
        // opened.
        QTreeWidgetItem* node = MakeNode(root, drive.caption, path, true);
        node->setIcon(0, Icons().icon(QFileIconProvider::Drive));
    }
    setUpdatesEnabled(true);
}

void TLsDirTreeView::AddSubfolders(const QString& folder, QTreeWidgetItem* node) {
    const QDir dir(folder);
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        MakeNode(node, name, path, HasSubfolders(path));
    }
}

QString TLsDirTreeView::NodePath(const QTreeWidgetItem* node) {
    return node != nullptr ? node->data(0, kPathRole).toString() : QString();
}

bool TLsDirTreeView::HasSubfolders(const QString& folder) {
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // True as soon as one sub-folder is found; a folder that cannot be read gives false and no
    // arrow.
    return it.hasNext();
}

void TLsDirTreeView::FillOnce(QTreeWidgetItem* node) {
    if (node == nullptr || node->data(0, kFilledRole).toBool()) {
        return;
    }
    // Marked before reading, so a folder that turns out empty or unreadable is not read again on
    // every expansion.
    node->setData(0, kFilledRole, true);
    // A node that already has children, such as the root with its drives, is only sorted.
    if (node->childCount() == 0) {
        AddSubfolders(NodePath(node), node);
        // An empty folder loses the arrow that MakeNode may have shown.
        node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }
    node->sortChildren(0, Qt::AscendingOrder);
}

QTreeWidgetItem* TLsDirTreeView::ChildNamed(QTreeWidgetItem* node, const QString& name) {
    // Reading the children first lets a lookup by name work on a node that was never expanded. The
    // match is on the exact caption, letter case included.
    FillOnce(node);
    for (int i = 0; i < node->childCount(); ++i) {
        if (node->child(i)->text(0) == name) {
            return node->child(i);
        }
    }
    return nullptr;
}

void TLsDirTreeView::FillAgain(QTreeWidgetItem* node) {
    const bool expanded = node->isExpanded();
    // The old children are deleted, so any pointer to them is no longer valid.
    qDeleteAll(node->takeChildren());
    node->setData(0, kFilledRole, false);
    FillOnce(node);
    // The node's open or closed state is restored after the fresh read.
    node->setExpanded(expanded);
}

void TLsDirTreeView::keyPressEvent(QKeyEvent* event) {
    // The box sees every key first, so the same keys work whether the popup or the box has focus.
    if (!combo_.HandleKey(event)) {
        QTreeWidget::keyPressEvent(event);
    }
}

void TLsDirTreeView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // A click on the expand arrow only expands; a click on a node chooses it.
    if (item != nullptr && event->button() == Qt::LeftButton &&
        visualItemRect(item).contains(event->position().toPoint()) &&
        event->position().x() >= visualItemRect(item).left()) {
        QTreeWidget::mouseReleaseEvent(event);
        combo_.ChooseNode(item);
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void TLsDirTreeView::hideEvent(QHideEvent* event) {
    // Disabled whenever it goes away, including when the popup closes on an outside click, which
    // matches the state ToggleDropDown leaves.
    setEnabled(false);
    QTreeWidget::hideEvent(event);
}

TLsDirTreeCombo25::TLsDirTreeCombo25(QWidget* parent)
    : QLineEdit(parent), btn_(new QToolButton(this)), tree_(new TLsDirTreeView(*this)) {
    setReadOnly(true);
    resize(216, 21);
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    btn_->setArrowType(Qt::DownArrow);
    btn_->setCursor(Qt::ArrowCursor);
    btn_->setFocusPolicy(Qt::NoFocus);
    connect(btn_, &QToolButton::clicked, this, &TLsDirTreeCombo25::ToggleDropDown);
    tree_->FillDrives();
    // The root starts expanded, and the box starts out showing the root's caption and icon.
    SetExpandRoot(true);
    tree_->setEnabled(false);
    tree_->hide();
    ShowNode(tree_->Root());
}

TLsDirTreeCombo25::~TLsDirTreeCombo25() {
    if (fileList_ != nullptr) {
        disconnect(listConnection_);
        // The list is unlinked only while it still names this box, so a list that has moved to
        // another box keeps that link.
        if (fileList_->DirTree() == this) {
            fileList_->SetDirTree(nullptr);
        }
    }
    delete tree_;
}

void TLsDirTreeCombo25::SetSelectedPath(const QString& path) {
    if (path != selectedPath_) {
        selectedPath_ = path;
    }
    // The list is told even when the path is unchanged, so choosing the same folder again still
    // reaches it.
    if (fileList_ != nullptr) {
        fileList_->SetDirectory(path);
    }
}

void TLsDirTreeCombo25::SetFileList(TLsFileListView25* list) {
    if (fileList_ == list) {
        return;
    }
    if (fileList_ != nullptr) {
        disconnect(listConnection_);
        TLsFileListView25* previous = fileList_;
        // Cleared before the old list is unlinked: a call back into SetFileList(nullptr) during
        // that unlink finds no list and returns at once.
        fileList_ = nullptr;
        if (previous->DirTree() == this) {
            previous->SetDirTree(nullptr);
        }
    }
    fileList_ = list;
    if (list == nullptr) {
        return;
    }
    list->SetDirTree(this);
    listConnection_ =
        connect(list, &TLsFileListView25::OnPathChange, this, &TLsDirTreeCombo25::FollowList);
    // A box that already has a folder moves the new list there and refreshes it at once.
    if (!selectedPath_.isEmpty()) {
        list->SetDirectory(selectedPath_);
        list->UpdateFileList();
    }
}

void TLsDirTreeCombo25::SetExpandRoot(bool expand) {
    // Kept so that RebuildTree opens the root again.
    expandRoot_ = expand;
    if (expand && tree_->Root() != nullptr) {
        tree_->Root()->setExpanded(true);
    }
}

void TLsDirTreeCombo25::SetGlyph(const QIcon& glyph) {
    // A null icon keeps the arrow.
    if (!glyph.isNull()) {
        btn_->setArrowType(Qt::NoArrow);
        btn_->setIcon(glyph);
    }
}

void TLsDirTreeCombo25::SelectPath(const QString& path) {
    const std::string bytes = path.toStdString();
    // Empty, archive, relative and non-folder paths are ignored and leave the box as it was.
    if (path.isEmpty() || IsArchivePath(bytes) || !QFileInfo(path).isDir() ||
        !path.startsWith(u'/')) {
        return;
    }
    QTreeWidgetItem* root = tree_->Root();
    if (root == nullptr) {
        return;
    }
    tree_->setUpdatesEnabled(false);
    // Every volume is closed first, so only the branch of the new path stays open.
    for (int i = 0; i < root->childCount(); ++i) {
        CollapseAll(root->child(i));
    }
    // The volume the path lies on: the one with the longest mount point that is a prefix.
    QTreeWidgetItem* volume = nullptr;
    int volumeLength = -1;
    for (int i = 0; i < root->childCount(); ++i) {
        const QString mount = WithSlash(TLsDirTreeView::NodePath(root->child(i)));
        // With volumes "/" and "/data", the path "/data/books/" matches "/" (length 1) and
        // "/data/" (length 6), so it lies on "/data".
        if (path.startsWith(mount) && mount.size() > volumeLength) {
            volume = root->child(i);
            volumeLength = static_cast<int>(mount.size());
        }
    }
    if (volume == nullptr) {
        tree_->setUpdatesEnabled(true);
        return;
    }
    tree_->setCurrentItem(volume);
    volume->setExpanded(true);
    QTreeWidgetItem* matched = volume;
    // Only components followed by "/" are walked.
    QString rest = path.mid(volumeLength);
    for (qsizetype slash = rest.indexOf(u'/'); slash >= 0; slash = rest.indexOf(u'/')) {
        const QString head = rest.left(slash);
        rest = rest.mid(slash + 1);
        // An empty piece comes from a doubled slash and is skipped.
        if (head.isEmpty()) {
            continue;
        }
        QTreeWidgetItem* next = tree_->ChildNamed(matched, head);
        if (next == nullptr) {
            // The folder may be newer than the node's reading of its sub-folders.
            tree_->FillAgain(matched);
            next = tree_->ChildNamed(matched, head);
        }
        if (next == nullptr) {
            // Part of the path only: the box keeps showing the folder it showed.
            tree_->setUpdatesEnabled(true);
            return;
        }
        matched = next;
        tree_->setCurrentItem(matched);
        matched->setExpanded(true);
    }
    tree_->setUpdatesEnabled(true);
    ShowNode(matched);
    // Stored with a trailing slash even when the last component was not walked.
    selectedPath_ = WithSlash(path);
}

void TLsDirTreeCombo25::RebuildTree() {
    // Every node is replaced and the tree loses its current folder; the root's expansion is then
    // applied again from expandRoot_.
    tree_->clearSelection();
    tree_->FillDrives();
    SetExpandRoot(expandRoot_);
}

void TLsDirTreeCombo25::ToggleDropDown() {
    if (DroppedDown()) {
        tree_->hide();
        tree_->setEnabled(false);
    } else {
        const QPoint corner = mapToGlobal(QPoint(0, height()));
        // The popup opens just under the box, as wide as the box and treeHeight_ tall, with the
        // current node scrolled to its middle.
        tree_->setGeometry(corner.x(), corner.y(), width(), treeHeight_);
        tree_->setEnabled(true);
        tree_->show();
        if (tree_->currentItem() != nullptr) {
            tree_->scrollToItem(tree_->currentItem(), QAbstractItemView::PositionAtCenter);
        }
        tree_->setFocus();
    }
    setFocus();
}

bool TLsDirTreeCombo25::DroppedDown() const {
    return tree_->isVisible();
}

void TLsDirTreeCombo25::ChooseNode(QTreeWidgetItem* node) {
    if (node == nullptr) {
        return;
    }
    QString path = TLsDirTreeView::NodePath(node);
    // A volume is a child of the root, and only volumes are checked as removable drives.
    const bool isVolume = node->parent() != nullptr && node->parent()->parent() == nullptr;
    if (DroppedDown()) {
        tree_->hide();
        tree_->setEnabled(false);
    }
    // A removable drive that fails CheckDrive is not chosen: the popup is already closed and the
    // box keeps its folder.
    if (isVolume && DriveTypeOf(QStorageInfo(path)) == DriveType::Removable && !CheckDrive(path)) {
        return;
    }
    if (node != tree_->Root()) {
        // Every node but the root hands on its path ending in "/", so "/media/usb" becomes
        // "/media/usb/"; the root keeps the drive-list path as it is.
        path = WithSlash(path);
    }
    ShowNode(node);
    SetSelectedPath(path);
}

bool TLsDirTreeCombo25::HandleKey(QKeyEvent* event) {
    QTreeWidgetItem* current = tree_->currentItem();
    // The keypad flag is dropped, so Ctrl with a keypad arrow counts as Ctrl with an arrow.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier &&
        (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        if (current != nullptr) {
            if (event->key() == Qt::Key_Left) {
                // Ctrl+Left closes the node and everything below it; Ctrl+Right opens it, which
                // reads its sub-folders once.
                CollapseAll(current);
            } else {
                current->setExpanded(true);
            }
        }
        return true;
    }
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter chooses the current node even while the popup is closed.
            ChooseNode(current);
            return true;
        case Qt::Key_Escape:
            if (DroppedDown()) {
                ToggleDropDown();
            }
            return true;
        case Qt::Key_F4:
            ToggleDropDown();
            return true;
        case Qt::Key_Up:
            if (current != nullptr && current != tree_->Root()) {
                // Up stops at the root, and Down stops at the last visible node.
                tree_->setCurrentItem(tree_->itemAbove(current));
            }
            return true;
        case Qt::Key_Down:
            if (current != nullptr && tree_->itemBelow(current) != nullptr) {
                tree_->setCurrentItem(tree_->itemBelow(current));
            }
            return true;
        default:
            // Keys not handled here go to the base handler of whichever widget received them.
            return false;
    }
}

void TLsDirTreeCombo25::keyPressEvent(QKeyEvent* event) {
    if (!HandleKey(event)) {
        QLineEdit::keyPressEvent(event);
    }
}

void TLsDirTreeCombo25::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // The button is a square inset by 2 pixels: a box 21 pixels high gets a 17-pixel button at x =
    // width − 19, and the text margin stops the text short of it.
    const int side = height() - 4;
    btn_->setGeometry(width() - side - 2, 2, side, side);
    setTextMargins(0, 0, side + 2, 0);
}

void TLsDirTreeCombo25::ShowNode(const QTreeWidgetItem* node) {
    if (node == nullptr) {
        return;
    }
    setText(node->text(0));
    const QList<QAction*> actions = this->actions();
    for (QAction* action : actions) {
        // The old icon actions are removed and deleted, so the box shows one leading icon, that of
        // the node shown.
        removeAction(action);
        delete action;
    }
    addAction(node->icon(0), QLineEdit::LeadingPosition);
}

void TLsDirTreeCombo25::FollowList() {
    if (fileList_ == nullptr) {
        return;
    }
    const QString directory = fileList_->Directory();
    // For the drive list the root is shown; an archive path leaves the tree as it was, since the
    // tree holds disk folders only.
    if (IsDriveList(directory.toStdString())) {
        tree_->setCurrentItem(tree_->Root());
        ShowNode(tree_->Root());
        selectedPath_ = directory;
    } else if (!IsArchivePath(directory.toStdString())) {
        SelectPath(directory);
    }
}

}  // namespace vellumar
