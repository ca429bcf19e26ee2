#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QTreeWidget>

class QToolButton;

namespace vellumar {

class TLsFileListView25;
class TLsDirTreeCombo25;

/// The drop-down tree of TLsDirTreeCombo25: the root ("Drives"), one node per mounted volume
/// and their folders, each folder read the first time it is expanded. Every node keeps its
/// full path, so a node's path never depends on how its caption looks.
class TLsDirTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TLsDirTreeView(TLsDirTreeCombo25& combo);

    /// Removes every node and adds the root with one node per mounted volume.
    void FillDrives();
    /// Adds a node under `node` for every sub-folder of `folder`, hidden ones included.
    void AddSubfolders(const QString& folder, QTreeWidgetItem* node);
    /// The folder a node stands for ("/mnt/usb", "/home/me/books"); "Drives" for the root.
    static QString NodePath(const QTreeWidgetItem* node);
    /// True when `folder` holds at least one sub-folder.
    static bool HasSubfolders(const QString& folder);
    QTreeWidgetItem* Root() const { return topLevelItemCount() > 0 ? topLevelItem(0) : nullptr; }
    /// Fills a node the first time it is expanded.
    void FillOnce(QTreeWidgetItem* node);
    /// Reads the sub-folders of a node again, for folders made since it was filled.
    void FillAgain(QTreeWidgetItem* node);
    /// The child of `node` named `name` (filling `node` first), or null.
    QTreeWidgetItem* ChildNamed(QTreeWidgetItem* node, const QString& name);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TLsDirTreeCombo25& combo_;
};

/// A read-only box showing the current folder with its icon, and a button that drops down a
/// tree of volumes and folders. Choosing a folder there sets the linked file list's folder;
/// the list's navigation is followed in turn.
class TLsDirTreeCombo25 : public QLineEdit {
    Q_OBJECT
public:
    explicit TLsDirTreeCombo25(QWidget* parent = nullptr);
    ~TLsDirTreeCombo25() override;

    /// The folder last chosen, with a trailing "/"; "Drives" for the root node.
    QString SelectedPath() const { return selectedPath_; }
    /// Stores the path and sends a linked file list there.
    void SetSelectedPath(const QString& path);
    TLsFileListView25* FileList() const { return fileList_; }
    /// Links a file list (both ways) and shows the selected folder in it; nullptr unlinks.
    void SetFileList(TLsFileListView25* list);
    bool ExpandRoot() const { return expandRoot_; }
    void SetExpandRoot(bool expand);
    /// The drop button's picture; a null icon keeps the arrow.
    void SetGlyph(const QIcon& glyph);
    int TreeHeight() const { return treeHeight_; }
    void SetTreeHeight(int height) { treeHeight_ = height; }

    /// Makes the tree show an existing folder, expanding the nodes down to it; anything else
    /// leaves the tree as it is. A path without a trailing "/" stops at its last "/".
    void SelectPath(const QString& path);
    /// Reads the volumes again and forgets every expanded folder.
    void RebuildTree();
    /// Opens or closes the tree.
    void ToggleDropDown();
    bool DroppedDown() const;

    /// Takes the node as the chosen folder: the path, the caption and the icon, and closes the
    /// tree. A volume that is not ready is reported and not taken.
    void ChooseNode(QTreeWidgetItem* node);
    /// The combo's keys, also while the tree is open.
    bool HandleKey(QKeyEvent* event);

    TLsDirTreeView& Tree() { return *tree_; }
    QToolButton& Btn() { return *btn_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowNode(const QTreeWidgetItem* node);
    void FollowList();

    QToolButton* btn_;
    TLsDirTreeView* tree_;
    QPointer<TLsFileListView25> fileList_;
    QMetaObject::Connection listConnection_;
    QString selectedPath_;
    bool expandRoot_ = true;
    int treeHeight_ = 240;
};

}  // namespace vellumar
