#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "collections/CollectionTree.h"

namespace vellumar {

/// Joins what this run did to a collection tree with what its file holds now, so that two
/// instances never lose each other's entries.
///
/// The run's changes are what differs between the tree and the state it remembers as saved
/// (`CollectionTree::MarkSaved`): nodes added, nodes whose name, kind or data changed, nodes
/// moved to another folder, nodes removed. They are applied on top of the file's tree; every
/// other node is as the file has it now.
///
/// A saved node is found in the file by the same name, kind and data under the same folder, else
/// anywhere in the file. A changed node the file no longer holds (the other instance removed or
/// changed it too) is added again, so that neither side's work is lost; an unchanged one stays
/// removed. A removal takes the node and what this run saw below it; what another instance put
/// there since goes up into the removed node's folder, and a node this run still has (moved
/// there by the other instance) keeps the removal from happening. A new node goes into its
/// folder, or into the nearest folder above it that is still there.
class TreeMerge {
public:
    /// The tree to write: `file` (the file as read now) with the changes of `mine` applied.
    /// Nodes of `mine` keep their ids in the result; the file's other nodes get new ids of
    /// `mine`, so the result can be adopted by `mine` once written.
    static CollectionTree Merge(CollectionTree& mine, CollectionTree file);

private:
    TreeMerge(CollectionTree& mine, CollectionTree& file);

    /// Finds each node of the saved state in the file.
    void LocateSaved();
    /// Applies this run's added, changed and moved nodes, in tree order so that a folder is in
    /// place before what it holds.
    void ApplyNodes();
    /// The node of the file that `node` (of this run) is now; nullptr when it stays out.
    TreeNode* Apply(const TreeNode& node);
    /// Removes from the file what this run removed.
    void ApplyRemovals();
    /// This run's nodes keep their ids, the file's own get new ones of this run.
    void Renumber();
    /// The file's folder for a node of this run: its folder's, or the nearest one above it.
    TreeNode& FolderFor(const TreeNode& node) const;

    static void MoveInto(TreeNode& node, TreeNode& folder);
    /// Moves the nodes below `removed` that are not in `seen`, with what they hold, into
    /// `folder`.
    static void KeepUnseen(TreeNode& removed, TreeNode& folder,
                           const std::unordered_set<const TreeNode*>& seen);

    CollectionTree& mine_;
    CollectionTree& file_;
    /// The saved state by id.
    std::unordered_map<std::uint64_t, const CollectionTree::SavedNode*> saved_;
    /// Saved id -> the node of the file it is now.
    std::unordered_map<std::uint64_t, TreeNode*> located_;
    /// Id of a node of this run -> its node in the file.
    std::unordered_map<std::uint64_t, TreeNode*> mapped_;
};

}  // namespace vellumar
