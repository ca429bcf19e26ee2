#include "collections/TreeMerge.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vellumar {
namespace {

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

std::string PlaceKey(const TreeNode* parent, const NodeSpec& spec) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(parent)) + '\n' + SpecKey(spec);
}

// Nodes of the file with the same key, handed out once each, in tree order.
class Candidates {
public:
    void Add(std::string key, TreeNode* node) { lists_[std::move(key)].push_back(node); }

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
    std::erase(removed.children_, nullptr);
    for (auto& node : kept) {
        node->parent_ = &folder;
        folder.children_.push_back(std::move(node));
    }
}

CollectionTree TreeMerge::Merge(CollectionTree& mine, CollectionTree file) {
    // Where each node of the saved state is in the file now.
    Candidates byPlace;
    Candidates bySpec;
    for (TreeNode* node : file.InOrder()) {
        byPlace.Add(PlaceKey(node->parent_, node->spec), node);
        bySpec.Add(SpecKey(node->spec), node);
    }
    std::unordered_set<const TreeNode*> taken{file.root_.get()};
    std::unordered_map<std::uint64_t, TreeNode*> located;
    std::unordered_map<std::uint64_t, const CollectionTree::SavedNode*> saved;
    for (const CollectionTree::SavedNode& node : mine.saved_) {
        saved[node.id] = &node;
        if (node.parent == 0) {
            located[node.id] = file.root_.get();
            continue;
        }
        TreeNode* found = nullptr;
        if (auto parent = located.find(node.parent); parent != located.end()) {
            found = byPlace.Take(PlaceKey(parent->second, node.spec), taken);
        }
        if (found == nullptr) {
            found = bySpec.Take(SpecKey(node.spec), taken);
        }
        if (found != nullptr) {
            located[node.id] = found;
        }
    }

    // This run's nodes, in tree order so that a folder is in place before what it holds.
    std::unordered_map<std::uint64_t, TreeNode*> mapped;
    auto placeFor = [&](const TreeNode& node) {
        for (const TreeNode* up = node.parent_; up != nullptr; up = up->parent_) {
            if (auto it = mapped.find(up->id_); it != mapped.end()) {
                return it->second;
            }
        }
        return file.root_.get();
    };
    for (TreeNode* node : mine.InOrder()) {
        auto was = saved.find(node->id_);
        TreeNode* there = nullptr;
        if (was != saved.end()) {
            const bool changed = node->spec != was->second->spec;
            const std::uint64_t parentId = node->parent_ != nullptr ? node->parent_->id_ : 0;
            const bool moved = parentId != was->second->parent;
            if (auto found = located.find(node->id_); found != located.end()) {
                there = found->second;
                if (changed) {
                    there->spec = node->spec;
                }
                TreeNode* folder = node->parent_ != nullptr ? placeFor(*node) : nullptr;
                if (moved && folder != nullptr && there->parent_ != folder &&
                    !folder->IsInside(*there)) {
                    auto& siblings = there->parent_->children_;
                    auto it = std::find_if(siblings.begin(), siblings.end(),
                                           [&](const auto& child) { return child.get() == there; });
                    std::unique_ptr<TreeNode> moving = std::move(*it);
                    siblings.erase(it);
                    moving->parent_ = folder;
                    folder->children_.push_back(std::move(moving));
                }
            } else if (!changed && !moved) {
                continue;  // the other instance removed or changed it, and this run did not
            }
        }
        if (there == nullptr) {
            TreeNode* folder = placeFor(*node);
            std::unique_ptr<TreeNode> added = file.MakeNode(node->spec);
            added->parent_ = folder;
            folder->children_.push_back(std::move(added));
            there = folder->children_.back().get();
        }
        mapped[node->id_] = there;
    }

    // This run's removals. A node is kept when something this run still has is below it (the
    // other instance moved it there), and goes with its folder when that goes too.
    std::unordered_set<const TreeNode*> holdsKept;
    for (const auto& [id, node] : mapped) {
        for (const TreeNode* up = node; up != nullptr && holdsKept.insert(up).second;
             up = up->parent_) {
        }
    }
    std::unordered_set<std::uint64_t> present;
    for (TreeNode* node : mine.InOrder()) {
        present.insert(node->id_);
    }
    std::unordered_set<const TreeNode*> removing;
    for (const CollectionTree::SavedNode& node : mine.saved_) {
        auto found = located.find(node.id);
        if (!present.contains(node.id) && found != located.end() &&
            !holdsKept.contains(found->second)) {
            removing.insert(found->second);
        }
    }
    std::vector<TreeNode*> topmost;
    for (const TreeNode* node : removing) {
        bool underAnother = false;
        for (const TreeNode* up = node->parent_; up != nullptr && !underAnother; up = up->parent_) {
            underAnother = removing.contains(up);
        }
        if (!underAnother) {
            topmost.push_back(const_cast<TreeNode*>(node));
        }
    }
    std::unordered_set<const TreeNode*> seen;
    for (const auto& [id, node] : located) {
        seen.insert(node);
    }
    for (TreeNode* node : topmost) {
        KeepUnseen(*node, *node->parent_, seen);
        std::erase_if(node->parent_->children_,
                      [&](const auto& child) { return child.get() == node; });
    }

    // The ids: this run's nodes keep theirs, the file's own get new ones of this run.
    std::unordered_map<const TreeNode*, std::uint64_t> idOf;
    for (const auto& [id, node] : mapped) {
        idOf[node] = id;
    }
    for (TreeNode* node : file.InOrder()) {
        auto it = idOf.find(node);
        node->id_ = it != idOf.end() ? it->second : mine.nextId_++;
    }
    file.nextId_ = mine.nextId_;
    file.modified_ = true;
    return file;
}

}  // namespace vellumar
