/*
 * Replays this run's changes since the last save onto the tree just read back from the file, so
 * that edits another instance made meanwhile survive. Merge runs fixed passes over shared maps.
 * LocateSaved pairs the nodes remembered at the save with file nodes in located_. ApplyNodes
 * applies edits, moves and additions and records each result in mapped_. ApplyRemovals drops what
 * this run deleted, and Renumber gives the file's nodes this run's ids.
 */
#include "collections/TreeMerge.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vellumar {
namespace {

// NUL separators keep the fields apart, so name x with image 12 and name x1 with image 2 give
// different keys.
std::string SpecKey(const NodeSpec& spec) {
    std::string key = spec.name;
    key += '\0';
    key += std::to_string(spec.image);
    key += '\0';
    key += std::to_string(spec.selectedImage);
    key += '\0';
    key += spec.data;
    return key;
}

// The parent's address limits a match to that very folder of the file.
std::string PlaceKey(const TreeNode* parent, const NodeSpec& spec) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(parent)) + '\n' + SpecKey(spec);
}

// Nodes of the file with the same key, handed out once each, in tree order.
class Candidates {
public:
    void Add(std::string key, TreeNode* node) { lists_[std::move(key)].push_back(node); }

    // Returns the first node under key that neither lookup has handed out yet, since both share
    // `taken`.
    TreeNode* Take(const std::string& key, std::unordered_set<const TreeNode*>& taken) {
        auto it = lists_.find(key);
        if (it == lists_.end()) {
            return nullptr;
        }
        for (TreeNode* node : it->second) {
            if (taken.insert(node).second) {
                return node;
            }
        }
        return nullptr;
    }

private:
    std::unordered_map<std::string, std::vector<TreeNode*>> lists_;
};

}  // namespace

// Known children go too, after their own new descendants are rescued. Children added since the
// save move, in order, to `folder`, which is the removed node's parent.
void TreeMerge::KeepUnseen(TreeNode& removed, TreeNode& folder,
                           const std::unordered_set<const TreeNode*>& seen) {
    std::vector<std::unique_ptr<TreeNode>> kept;
    for (auto& child : removed.children_) {
        if (seen.contains(child.get())) {
            KeepUnseen(*child, folder, seen);
        } else {
            kept.push_back(std::move(child));
        }
    }
    // The moved-out slots hold null pointers, so erasing nulls drops exactly those.
    std::erase(removed.children_, nullptr);
    for (auto& node : kept) {
        node->parent_ = &folder;
        folder.children_.push_back(std::move(node));
    }
}

CollectionTree TreeMerge::Merge(CollectionTree& mine, CollectionTree file) {
    TreeMerge merge(mine, file);
    merge.LocateSaved();
    merge.ApplyNodes();
    merge.ApplyRemovals();
    merge.Renumber();
    file.modified_ = true;
    return file;
}

TreeMerge::TreeMerge(CollectionTree& mine, CollectionTree& file) : mine_(mine), file_(file) {
    for (const CollectionTree::SavedNode& node : mine_.saved_) {
        saved_[node.id] = &node;
    }
}

// Each saved node is sought under its located parent first. A parent not located yet sends the
// child to the lookup by fields alone.
void TreeMerge::LocateSaved() {
    Candidates byPlace;
    Candidates bySpec;
    for (TreeNode* node : file_.InOrder()) {
        byPlace.Add(PlaceKey(node->parent_, node->spec), node);
        bySpec.Add(SpecKey(node->spec), node);
    }
    // Taking the root up front keeps it from matching any saved node but the saved root.
    std::unordered_set<const TreeNode*> taken{file_.root_.get()};
    for (const CollectionTree::SavedNode& node : mine_.saved_) {
        if (node.parent == 0) {
            located_[node.id] = file_.root_.get();
            continue;
        }
        TreeNode* found = nullptr;
        if (auto parent = located_.find(node.parent); parent != located_.end()) {
            found = byPlace.Take(PlaceKey(parent->second, node.spec), taken);
        }
        if (found == nullptr) {
            found = bySpec.Take(SpecKey(node.spec), taken);  // moved by the other instance
        }
        if (found != nullptr) {
            located_[node.id] = found;
        }
    }
}

void TreeMerge::ApplyNodes() {
    for (TreeNode* node : mine_.InOrder()) {
        if (TreeNode* there = Apply(*node); there != nullptr) {
            mapped_[node->id_] = there;
        }
    }
}

// Returns the file node that now stands for node, or nullptr when it is dropped. A located node
// takes this run's fields and folder. An unlocated node is added again only if this run changed or
// moved it, and a node new since the save goes last in its folder.
TreeNode* TreeMerge::Apply(const TreeNode& node) {
    if (auto was = saved_.find(node.id_); was != saved_.end()) {
        const bool changed = node.spec != was->second->spec;
        const std::uint64_t parentId = node.parent_ != nullptr ? node.parent_->id_ : 0;
        const bool moved = parentId != was->second->parent;
        if (auto found = located_.find(node.id_); found != located_.end()) {
            TreeNode* there = found->second;
            if (changed) {
                there->spec = node.spec;
            }
            if (moved && node.parent_ != nullptr) {
                TreeNode& folder = FolderFor(node);
                // The move is skipped when the node is already there, or when folder lies inside
                // it, which would detach the subtree.
                if (there->parent_ != &folder && !folder.IsInside(*there)) {
                    MoveInto(*there, folder);
                }
            }
            return there;
        }
        if (!changed && !moved) {
            return nullptr;  // the other instance removed or changed it, and this run did not
        }
    }
    TreeNode& folder = FolderFor(node);
    std::unique_ptr<TreeNode> added = file_.MakeNode(node.spec);
    added->parent_ = &folder;
    folder.children_.push_back(std::move(added));
    return folder.children_.back().get();
}

void TreeMerge::ApplyRemovals() {
    // A node stays when something this run still has is below it (the other instance moved it
    // there), and goes with its folder when that goes too.
    std::unordered_set<const TreeNode*> holdsKept;
    // Marks each mapped node and its ancestors, stopping at the first one already marked, since
    // all above it are marked too.
    for (const auto& [id, node] : mapped_) {
        for (const TreeNode* up = node; up != nullptr && holdsKept.insert(up).second;) {
            up = up->parent_;
        }
    }
    std::unordered_set<TreeNode*> removing;
    for (const CollectionTree::SavedNode& node : mine_.saved_) {
        auto found = located_.find(node.id);
        // The node was located at the last save but is no longer in this run's tree.
        if (!mapped_.contains(node.id) && found != located_.end() &&
            !holdsKept.contains(found->second)) {
            removing.insert(found->second);
        }
    }
    std::unordered_set<const TreeNode*> seen;
    for (const auto& [id, node] : located_) {
        seen.insert(node);
    }
    std::vector<TreeNode*> topmost;
    for (TreeNode* node : removing) {
        bool underAnother = false;
        for (TreeNode* up = node->parent_; up != nullptr && !underAnother; up = up->parent_) {
            underAnother = removing.contains(up);
        }
        if (!underAnother) {
            topmost.push_back(node);
        }
    }
    for (TreeNode* node : topmost) {
        TreeNode& folder = *node->parent_;
        KeepUnseen(*node, folder, seen);
        std::erase_if(folder.children_, [&](const auto& child) { return child.get() == node; });
    }
}

void TreeMerge::Renumber() {
    std::unordered_map<const TreeNode*, std::uint64_t> idOf;
    for (const auto& [id, node] : mapped_) {
        idOf[node] = id;
    }
    for (TreeNode* node : file_.InOrder()) {
        auto it = idOf.find(node);
        // Nodes that only the other instance has get new ids from this run's counter, which
        // advances with them.
        node->id_ = it != idOf.end() ? it->second : mine_.nextId_++;
    }
    file_.nextId_ = mine_.nextId_;
}

// Finds the nearest ancestor in this run's tree that is mapped into the file. If Apply dropped a
// node's folder, the node lands in the next mapped folder up, or in the root.
TreeNode& TreeMerge::FolderFor(const TreeNode& node) const {
    for (const TreeNode* up = node.parent_; up != nullptr; up = up->parent_) {
        if (auto it = mapped_.find(up->id_); it != mapped_.end()) {
            return *it->second;
        }
    }
    return *file_.root_;
}

// node must be among its parent's children; it is detached and appended last under folder.
void TreeMerge::MoveInto(TreeNode& node, TreeNode& folder) {
    auto& siblings = node.parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& child) { return child.get() == &node; });
    std::unique_ptr<TreeNode> moving = std::move(*it);
    siblings.erase(it);
    moving->parent_ = &folder;
    folder.children_.push_back(std::move(moving));
}

}  // namespace vellumar
