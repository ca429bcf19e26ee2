/*
 * Shows a CollectionTree in a QTreeWidget that mirrors the tree but never edits it by itself.
 * Rebuild walks the tree and makes one item per node (only folders in FoldersOnly mode), storing
 * the node's Id in the item's UserRole data, so NodeOf and ItemOf map items and nodes by id, never
 * by pointer. An in-place rename is put back to the stored name and reported through renamed. A
 * drop is turned into a copy action and carried out later through DropOn, which moves the node in
 * the tree and emits moved. The filling_ flag keeps OnItemChanged quiet while the view sets item
 * text itself.
 */
#include "collections/CollectionTreeView.h"

#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QPointer>
#include <QSet>
#include <QStyle>
#include <QTimer>
#include <QTreeWidgetItemIterator>

namespace vellumar {
namespace {

QString ToQString(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

}  // namespace

// When the locale calls two folded names equal, the folded strings' UTF-16 code units decide. For
// example, "a" and "A" both fold to "a", so neither is less than the other and they count as
// equal.
bool LocaleNameLess(const std::string& a, const std::string& b) {
    const QString left = ToQString(a).toCaseFolded();
    const QString right = ToQString(b).toCaseFolded();
    const int order = QString::localeAwareCompare(left, right);
    return order != 0 ? order < 0 : left < right;
}

CollectionTreeView::CollectionTreeView(CollectionTree& tree, Mode mode, QWidget* parent)
    : QTreeWidget(parent), tree_(&tree), mode_(mode), icons_(CollectionIcons::Of(*style())) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    // Only Editable gets edit triggers and internal-move dragging; FoldersOnly stays read-only.
    if (mode_ == Mode::Editable) {
        setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
        setDragDropMode(QAbstractItemView::InternalMove);
        setDefaultDropAction(Qt::MoveAction);
    } else {
        setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    connect(this, &QTreeWidget::itemChanged, this, &CollectionTreeView::OnItemChanged);
    // Selecting already expands a node, so the view's own toggle on a double click would
    // collapse the folder the reader just opened.
    setExpandsOnDoubleClick(false);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (const TreeNode* node = NodeOf(item); node != nullptr && node->IsFolder()) {
            item->setExpanded(true);
        }
    });
    // This also runs for selections made by code, so SelectNode and keyboard moves open folders
    // too.
    connect(this, &QTreeWidget::currentItemChanged, this, [](QTreeWidgetItem* current) {
        if (current != nullptr) {
            current->setExpanded(true);
        }
    });
    // The items are filled once here; later tree changes show only after Rebuild or SetTree.
    Rebuild();
}

// Rebuild restores expansion and selection for those ids of the old items that also occur in the
// new tree.
void CollectionTreeView::SetTree(CollectionTree& tree) {
    tree_ = &tree;
    Rebuild();
}

QTreeWidgetItem* CollectionTreeView::MakeItem(const TreeNode& node) const {
    auto* item = new QTreeWidgetItem;
    item->setText(0, ToQString(node.spec.name));
    item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(node.Id()));
    item->setIcon(0, node.IsFolder() ? icons_.folder : icons_.entry);
    // The root has no parent and so is never draggable, and only folders accept drops, as CanMove
    // requires.
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (mode_ == Mode::Editable) {
        flags |= Qt::ItemIsEditable;
        if (node.Parent() != nullptr) {
            flags |= Qt::ItemIsDragEnabled;
        }
        if (node.IsFolder()) {
            flags |= Qt::ItemIsDropEnabled;
        }
    }
    item->setFlags(flags);
    return item;
}

void CollectionTreeView::AddItems(QTreeWidgetItem* item, const TreeNode& node) {
    for (const auto& child : node.Children()) {
        // A skipped entry is skipped together with everything under it.
        if (mode_ == Mode::FoldersOnly && !child->IsFolder()) {
            continue;
        }
        QTreeWidgetItem* childItem = MakeItem(*child);
        item->addChild(childItem);
        AddItems(childItem, *child);
    }
}

void CollectionTreeView::Rebuild() {
    // Expanded and selected ids are read from the old items before clear() deletes them; a
    // selected id of 0 stands for no selection.
    QSet<qulonglong> expanded;
    for (QTreeWidgetItemIterator it(this); *it != nullptr; ++it) {
        if ((*it)->isExpanded()) {
            expanded.insert((*it)->data(0, Qt::UserRole).toULongLong());
        }
    }
    const TreeNode* selected = SelectedNode();
    const qulonglong selectedId = selected != nullptr ? selected->Id() : 0;

    filling_ = true;
    // The blocker stops itemChanged and currentItemChanged during the refill, so the selected item
    // is not auto-expanded here and opens only if it was open before.
    const QSignalBlocker blocker(this);
    clear();
    QTreeWidgetItem* root = MakeItem(tree_->Root());
    addTopLevelItem(root);
    AddItems(root, tree_->Root());
    // The root always shows expanded, whatever was saved.
    root->setExpanded(true);
    for (QTreeWidgetItemIterator it(this); *it != nullptr; ++it) {
        const qulonglong id = (*it)->data(0, Qt::UserRole).toULongLong();
        if (expanded.contains(id)) {
            (*it)->setExpanded(true);
        }
        if (id == selectedId) {
            setCurrentItem(*it);
        }
    }
    filling_ = false;
}

TreeNode* CollectionTreeView::NodeOf(const QTreeWidgetItem* item) const {
    // An item whose node has left the tree maps to nullptr.
    return item != nullptr ? tree_->Find(item->data(0, Qt::UserRole).toULongLong()) : nullptr;
}

QTreeWidgetItem* CollectionTreeView::ItemOf(const TreeNode& node) const {
    // The walk is linear over every item. It gives nullptr for a node that is not shown, such as
    // an entry in FoldersOnly mode.
    for (QTreeWidgetItemIterator it(const_cast<CollectionTreeView*>(this)); *it != nullptr; ++it) {
        if ((*it)->data(0, Qt::UserRole).toULongLong() == node.Id()) {
            return *it;
        }
    }
    return nullptr;
}

TreeNode* CollectionTreeView::SelectedNode() const {
    return NodeOf(currentItem());
}

bool CollectionTreeView::SelectNode(const TreeNode& node) {
    QTreeWidgetItem* item = ItemOf(node);
    if (item == nullptr) {
        return false;
    }
    setCurrentItem(item);
    item->setExpanded(true);
    return true;
}

void CollectionTreeView::StartRename() {
    if (QTreeWidgetItem* item = currentItem(); item != nullptr && mode_ == Mode::Editable) {
        scrollToItem(item);
        editItem(item, 0);
    }
}

void CollectionTreeView::OnItemChanged(QTreeWidgetItem* item, int column) {
    TreeNode* node = NodeOf(item);
    // itemChanged fires for any data change, and also while the view sets text itself; neither
    // counts as a rename.
    if (filling_ || column != 0 || node == nullptr) {
        return;
    }
    const QString name = item->text(0);
    if (name == ToQString(node->spec.name)) {
        return;
    }
    {
        // The tree decides; until it does the item keeps the stored name.
        filling_ = true;
        // setText emits itemChanged again, so filling_ keeps this call from coming back in.
        item->setText(0, ToQString(node->spec.name));
        filling_ = false;
    }
    // The text was changed by code rather than by the editor, so the owner can hear of it at once.
    if (state() != QAbstractItemView::EditingState) {
        emit renamed(node, name);
        return;
    }
    // The editor is still committing: a rebuild of the items now would pull the item from under
    // it, so the tree hears of the new name once the edit has closed.
    const std::uint64_t id = node->Id();
    // The id is captured instead of the node, so a node removed before the timer fires is skipped.
    QTimer::singleShot(0, this, [this, id, name] {
        if (TreeNode* renamedNode = tree_->Find(id); renamedNode != nullptr) {
            emit renamed(renamedNode, name);
        }
    });
}

bool CollectionTreeView::DropOn(TreeNode& node, TreeNode& target) {
    // moved is emitted only when the tree accepted the move.
    if (!tree_->Move(node, target)) {
        return false;
    }
    emit moved();
    return true;
}

TreeNode* CollectionTreeView::DropTarget(QDropEvent* event) const {
    // The selected node is taken as the dragged one. A drag from another widget, a drop on empty
    // space or a drop CanMove refuses yields nullptr.
    TreeNode* target = NodeOf(itemAt(event->position().toPoint()));
    TreeNode* dragged = SelectedNode();
    if (event->source() != this || target == nullptr || dragged == nullptr ||
        !tree_->CanMove(*dragged, *target)) {
        return nullptr;
    }
    return target;
}

void CollectionTreeView::dragMoveEvent(QDragMoveEvent* event) {
    // The base handler runs first for scrolling and the drop indicator; a refused target is then
    // ignored so no drop is offered.
    QTreeWidget::dragMoveEvent(event);
    if (DropTarget(event) == nullptr) {
        event->ignore();
    }
}

void CollectionTreeView::dropEvent(QDropEvent* event) {
    TreeNode* target = DropTarget(event);
    TreeNode* dragged = SelectedNode();
    // The view's own move is never used: the items are rebuilt from the tree afterwards, and
    // a copy action keeps the drag from removing the selected rows when it returns.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (target == nullptr || dragged == nullptr) {
        return;
    }
    // The move runs after the drop handling has returned, looked up by id so that a node gone by
    // then is skipped.
    const std::uint64_t draggedId = dragged->Id();
    const std::uint64_t targetId = target->Id();
    QTimer::singleShot(0, this, [this, draggedId, targetId] {
        TreeNode* node = tree_->Find(draggedId);
        TreeNode* folder = tree_->Find(targetId);
        if (node != nullptr && folder != nullptr) {
            DropOn(*node, *folder);
        }
    });
}

}  // namespace vellumar
