#pragma once

#include <QString>
#include <QTreeWidget>
#include <cstdint>
#include <functional>

#include "collections/CollectionIcons.h"
#include "collections/CollectionTree.h"

namespace vellumar {

/// Names in the locale's order without regard to case, as the trees are sorted.
bool LocaleNameLess(const std::string& a, const std::string& b);

/// The tree view of a collection tree: the favourites manager, the card manager and the card
/// type chooser show their tree through it.
///
/// The view never changes the tree by itself: it is rebuilt from the tree after every change,
/// and an in-place rename or a drop is handed to the owner through `renamed` and `moved`, which
/// decide and rebuild.
class CollectionTreeView : public QTreeWidget {
    Q_OBJECT
public:
    enum class Mode {
        Editable,    ///< in-place renaming and dragging within the tree
        FoldersOnly  ///< read-only, only the folders shown (the card type chooser)
    };

    CollectionTreeView(CollectionTree& tree, Mode mode, QWidget* parent = nullptr);

    void SetTree(CollectionTree& tree);
    CollectionTree& Tree() { return *tree_; }
    /// Refills the items from the tree, keeping what was expanded and selected.
    void Rebuild();
    TreeNode* SelectedNode() const;
    /// Selects the node's item (and so expands it); false when it is not shown.
    bool SelectNode(const TreeNode& node);
    TreeNode* NodeOf(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* ItemOf(const TreeNode& node) const;
    /// Starts in-place editing of the selected node's name.
    void StartRename();
    /// Drops `node` on `target` as a drop does: moves it when the tree allows it.
    bool DropOn(TreeNode& node, TreeNode& target);

signals:
    /// An in-place edit ended with `name`; the item shows the old name until the tree changes.
    void renamed(vellumar::TreeNode* node, const QString& name);
    /// A node was moved into another folder.
    void moved();

protected:
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void AddItems(QTreeWidgetItem* item, const TreeNode& node);
    QTreeWidgetItem* MakeItem(const TreeNode& node) const;
    void OnItemChanged(QTreeWidgetItem* item, int column);
    TreeNode* DropTarget(QDropEvent* event) const;

    CollectionTree* tree_;
    Mode mode_;
    CollectionIcons icons_;
    bool filling_ = false;
};

}  // namespace vellumar
