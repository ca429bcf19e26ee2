#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "collections/ParseOutcome.h"

namespace vellumar {

/// What a node shows and carries: the shared shape of favourites and book cards.
struct NodeSpec {
    /// UTF-8; never holds "?", TAB or a line break once stored.
    std::string name;
    /// 0 for a folder (favourite folder, card type); anything else is an entry.
    int image = 0;
    int selectedImage = 1;
    /// A favourite's path (bytes as the file system holds them), a card's record, or a
    /// folder's marker text.
    std::string data;

    bool operator==(const NodeSpec&) const = default;
};

/// One node of a collection tree. Its place in the tree is changed only through the tree.
class TreeNode {
public:
    NodeSpec spec;

    bool IsFolder() const { return spec.image == 0; }
    TreeNode* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<TreeNode>>& Children() const { return children_; }
    /// Stays the same for the node's lifetime, whatever sorting and moving do.
    std::uint64_t Id() const { return id_; }
    /// 0 for the root.
    int Level() const;
    bool IsInside(const TreeNode& ancestor) const;

private:
    friend class CollectionTree;
    friend class TreeMerge;
    TreeNode* parent_ = nullptr;
    std::vector<std::unique_ptr<TreeNode>> children_;
    std::uint64_t id_ = 0;
};

/// Orders two names; the windows pass the locale's case-insensitive order.
using NameLess = std::function<bool(const std::string&, const std::string&)>;

/// Names compared by their bytes with ASCII letters folded: the order when no locale is given.
bool FoldedNameLess(const std::string& a, const std::string& b);

/// A tree of folders and entries with one root that is never removed: the model under the
/// favourites and the book cards, and the line format of "Favorite.dat" and "Cards.dat".
///
/// Every change sets `Modified`, so a run that only looks at the tree never rewrites its file.
class CollectionTree {
public:
    explicit CollectionTree(NodeSpec root);

    TreeNode& Root() { return *root_; }
    const TreeNode& Root() const { return *root_; }
    TreeNode* Find(std::uint64_t id);

    /// The folder a new node goes into while `selected` is selected: a folder itself, an
    /// entry's parent (the root for the root).
    TreeNode& PlaceFor(TreeNode& selected);
    /// Appends a node as the last child of `parent`; names lose TABs and line breaks.
    TreeNode& Add(TreeNode& parent, NodeSpec spec);
    /// Removes a node and everything below it; the root stays.
    bool Remove(TreeNode& node);
    void Rename(TreeNode& node, std::string_view name);
    /// Whether `node` may be dropped on `target`: only folders take drops, the root never moves,
    /// and a folder never goes inside itself.
    bool CanMove(const TreeNode& node, const TreeNode& target) const;
    /// Makes `node` the last child of `target` when `CanMove` allows it.
    bool Move(TreeNode& node, TreeNode& target);
    /// Orders every folder's children: folders before entries (image index ascending), then
    /// by `less` on the names.
    void Sort(const NameLess& less);

    /// Every node in tree order: a node, its children, then its next sibling.
    std::vector<TreeNode*> InOrder();
    /// The node before `node` in tree order; nullptr for the root.
    TreeNode* Before(TreeNode& node);

    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    /// The tree as lines: one TAB per level, name, "?", image, "?", selected image, "?", data,
    /// each line ended by "\n".
    std::string Format() const;
    /// Replaces the tree by the lines of `text` ("\n" or "\r\n" ends) and remembers it as the
    /// saved state. No line is the cause of losing another: the first line is the root whatever
    /// its indent; a damaged image index takes its partner's kind (both damaged: a folder); a
    /// missing field is empty; a line deeper than a child of the line before becomes that
    /// line's child; a later top-level line goes under the root with the lines below it.
    /// Blank lines are skipped. Keeps the tree as it is when no line is there (`NoLines`).
    /// Leaves `Modified` clear.
    ParseOutcome Parse(std::string_view text);

    /// Remembers the tree as it is now as what its file holds: a later merge takes what changed
    /// since then as this run's changes.
    void MarkSaved();
    /// Takes `merged` (made by `TreeMerge` from this tree) as this tree, once it is written.
    void Adopt(CollectionTree&& merged);

private:
    friend class TreeMerge;

    /// A node as the file held it when the tree was last read or written.
    struct SavedNode {
        std::uint64_t id = 0;
        /// 0 for the root.
        std::uint64_t parent = 0;
        NodeSpec spec;
    };

    std::unique_ptr<TreeNode> MakeNode(NodeSpec spec);

    // Before the root: making the root takes the first id.
    std::uint64_t nextId_ = 1;
    std::unique_ptr<TreeNode> root_;
    bool modified_ = false;
    /// In tree order, the root first.
    std::vector<SavedNode> saved_;
};

/// Whether `name` may name a node: "?" separates the fields of a stored line.
bool IsStorableName(std::string_view name);

}  // namespace vellumar
