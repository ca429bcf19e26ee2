/*
 * Keeps a favourites or cards tree of owned nodes and reads and writes it as lines of tab indent
 * followed by name, two image indexes and data, joined by "?". Each node owns its children and
 * points back to its parent, and the tree hands out ids from a counter as nodes are made. Parsing
 * rebuilds the whole tree, mending damaged indexes and indents and reporting Repaired. MarkSaved
 * records each node's id, parent id and spec in pre-order. Edits set the modified flag; Parse
 * clears it.
 */
#include "collections/CollectionTree.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "collections/StoredText.h"

namespace vellumar {
namespace {

// Accepts only a field that is wholly a decimal int; an empty or partly numeric field such as "2x"
// gives nothing.
std::optional<int> ParseIndex(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

struct ParsedLine {
    int level = 0;
    NodeSpec spec;
    /// The line does not come back as it was when the node is written: a field was damaged or
    /// missing, or a text had to be converted.
    bool repaired = false;
};

std::string FormatLine(const NodeSpec& spec, int level) {
    // One tab per level, so a node at level 2 starts with two tabs.
    std::string line(static_cast<std::size_t>(level), '\t');
    line += OneLineText(spec.name);
    line += '?';
    line += std::to_string(spec.image);
    line += '?';
    line += std::to_string(spec.selectedImage);
    line += '?';
    // Data is written last so that it may hold "?"; only its line breaks are removed.
    line += WithoutLineBreaks(spec.data);
    return line;
}

// A damaged index takes the kind its partner names (a folder is 0 and 1, an entry n and n);
// with both damaged the node becomes a folder, which can hold whatever follows it.
void RepairIndexes(std::optional<int> image, std::optional<int> selectedImage, NodeSpec& spec) {
    // Example: a missing image with selected 1 gives 0 and 1, a missing image with selected 2
    // gives 2 and 2, and image 0 with selected missing gives 0 and 1.
    if (!image && selectedImage) {
        image = *selectedImage == 1 ? 0 : *selectedImage;
    }
    if (!image) {
        image = 0;
    }
    if (!selectedImage) {
        selectedImage = *image == 0 ? 1 : *image;
    }
    spec.image = *image;
    spec.selectedImage = *selectedImage;
}

// The data takes the rest of the line, so a path holding "?" comes back whole. Missing fields
// are empty.
ParsedLine ParseLine(std::string_view line) {
    ParsedLine parsed;
    const std::string_view whole = line;
    // Only leading tabs count as the level; spaces are not indent and stay in the name.
    while (static_cast<std::size_t>(parsed.level) < line.size() && line[parsed.level] == '\t') {
        ++parsed.level;
    }
    line.remove_prefix(static_cast<std::size_t>(parsed.level));
    std::string_view fields[3];
    // The fields are cut at the first three "?" marks; with fewer marks the later fields and the
    // data are empty.
    for (std::string_view& field : fields) {
        const std::size_t mark = line.find('?');
        field = line.substr(0, mark);
        line.remove_prefix(mark == std::string_view::npos ? line.size() : mark + 1);
    }
    parsed.spec.name = ReadStoredText(fields[0]);
    parsed.spec.data = std::string(line);
    RepairIndexes(ParseIndex(fields[1]), ParseIndex(fields[2]), parsed.spec);
    // Comparing the reformatted line with the original catches any change, whether a missing
    // field, a bad index or a converted name.
    parsed.repaired = FormatLine(parsed.spec, parsed.level) != whole;
    return parsed;
}

// A line that holds nothing but indent: no node was ever written so.
bool IsBlank(std::string_view line) {
    // Lines of only spaces and tabs are skipped by Parse.
    return line.find_first_not_of("\t ") == std::string_view::npos;
}

void FormatNode(const TreeNode& node, int level, std::string& out) {
    out += FormatLine(node.spec, level);
    out += '\n';
    for (const auto& child : node.Children()) {
        // Children are written right after their parent, one level deeper, so the file order is
        // pre-order.
        FormatNode(*child, level + 1, out);
    }
}

void CollectInOrder(TreeNode& node, std::vector<TreeNode*>& out) {
    out.push_back(&node);
    for (const auto& child : node.Children()) {
        CollectInOrder(*child, out);
    }
}

}  // namespace

int TreeNode::Level() const {
    int level = 0;
    // Counts parents up to the root, so the root is level 0 and its children level 1.
    for (const TreeNode* node = parent_; node != nullptr; node = node->parent_) {
        ++level;
    }
    return level;
}

bool TreeNode::IsInside(const TreeNode& ancestor) const {
    // The walk starts at this node, so a node counts as inside itself; CanMove relies on this to
    // refuse moving a folder into itself.
    for (const TreeNode* node = this; node != nullptr; node = node->parent_) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

bool FoldedNameLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

bool IsStorableName(std::string_view name) {
    // A "?" would be read back as a field separator, so a name holding one cannot be stored.
    return name.find('?') == std::string_view::npos;
}

CollectionTree::CollectionTree(NodeSpec root) : root_(MakeNode(std::move(root))) {
    MarkSaved();
}

std::unique_ptr<TreeNode> CollectionTree::MakeNode(NodeSpec spec) {
    auto node = std::make_unique<TreeNode>();
    // Every node made here gets a one-line name and the next id; within one tree object the
    // counter only grows.
    spec.name = OneLineText(spec.name);
    node->spec = std::move(spec);
    node->id_ = nextId_++;
    return node;
}

TreeNode* CollectionTree::Find(std::uint64_t id) {
    // A linear pre-order search; null means the id is not in the tree.
    for (TreeNode* node : InOrder()) {
        if (node->Id() == id) {
            return node;
        }
    }
    return nullptr;
}

TreeNode& CollectionTree::PlaceFor(TreeNode& selected) {
    // A new node goes into the selected folder, or beside a selected entry; a selected root is
    // returned as it is.
    if (selected.IsFolder() || selected.Parent() == nullptr) {
        return selected;
    }
    return *selected.Parent();
}

TreeNode& CollectionTree::Add(TreeNode& parent, NodeSpec spec) {
    std::unique_ptr<TreeNode> node = MakeNode(std::move(spec));
    node->parent_ = &parent;
    // The node is appended last among the siblings, and parent owns it.
    parent.children_.push_back(std::move(node));
    modified_ = true;
    return *parent.children_.back();
}

bool CollectionTree::Remove(TreeNode& node) {
    TreeNode* parent = node.Parent();
    // The root cannot be removed.
    if (parent == nullptr) {
        return false;
    }
    auto& siblings = parent->children_;
    // Erasing the owning pointer destroys node and its whole subtree, so node and any pointer into
    // it must not be used afterwards.
    std::erase_if(siblings, [&](const auto& child) { return child.get() == &node; });
    modified_ = true;
    return true;
}

void CollectionTree::Rename(TreeNode& node, std::string_view name) {
    node.spec.name = OneLineText(name);
    modified_ = true;
}

bool CollectionTree::CanMove(const TreeNode& node, const TreeNode& target) const {
    // Refuses to move the root, to move into an entry, or to move a folder into itself or one of
    // its descendants, which would cut it off from the tree.
    return node.Parent() != nullptr && target.IsFolder() && !target.IsInside(node);
}

bool CollectionTree::Move(TreeNode& node, TreeNode& target) {
    if (!CanMove(node, target)) {
        return false;
    }
    auto& siblings = node.parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& child) { return child.get() == &node; });
    // The owning pointer is taken out before its slot is erased, so the node survives the move
    // with its id and children.
    std::unique_ptr<TreeNode> moving = std::move(*it);
    siblings.erase(it);
    moving->parent_ = &target;
    target.children_.push_back(std::move(moving));
    modified_ = true;
    return true;
}

void CollectionTree::Sort(const NameLess& less) {
    // The pre-order list stays valid while sorting, because only the owning pointers move, not the
    // nodes.
    for (TreeNode* node : InOrder()) {
        std::stable_sort(node->children_.begin(), node->children_.end(),
                         [&](const auto& a, const auto& b) {
                             // A lower image comes first, so folders (0) precede entries (2);
                             // names that compare equal keep their order.
                             if (a->spec.image != b->spec.image) {
                                 return a->spec.image < b->spec.image;
                             }
                             return less(a->spec.name, b->spec.name);
                         });
    }
}

std::vector<TreeNode*> CollectionTree::InOrder() {
    std::vector<TreeNode*> nodes;
    CollectInOrder(*root_, nodes);
    return nodes;
}

TreeNode* CollectionTree::Before(TreeNode& node) {
    std::vector<TreeNode*> nodes = InOrder();
    auto it = std::find(nodes.begin(), nodes.end(), &node);
    // Returns the node just above in pre-order, or null for the root or a node not in this tree.
    return it == nodes.begin() || it == nodes.end() ? nullptr : *(it - 1);
}

std::string CollectionTree::Format() const {
    std::string out;
    FormatNode(*root_, 0, out);
    return out;
}

ParseOutcome CollectionTree::Parse(std::string_view text) {
    std::unique_ptr<TreeNode> root;
    std::vector<TreeNode*> lastAtLevel;  // the path from the root to the last node placed
    int rootIndent = 0;
    int shift = 0;  // added to a line's indent to give its level in the tree
    bool repaired = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (IsBlank(line)) {
            continue;
        }
        ParsedLine parsed = ParseLine(line);
        repaired = repaired || parsed.repaired;
        if (root == nullptr) {
            // The first line is the root, whatever its indent, and the root is a folder: the
            // entries below it are read relative to it.
            root = MakeNode(std::move(parsed.spec));
            // A root that names entry images is made a folder, and the file counts as repaired.
            if (!root->IsFolder()) {
                root->spec.image = 0;
                root->spec.selectedImage = 1;
                repaired = true;
            }
            rootIndent = parsed.level;
            // Example: a root indented by one tab makes a two-tab line level 1.
            shift = -rootIndent;
            repaired = repaired || rootIndent != 0;
            lastAtLevel = {root.get()};
            continue;
        }
        std::size_t level = 0;
        if (parsed.level <= rootIndent) {
            // A second top-level line: under the root, with the lines below it as its own.
            shift = 1 - parsed.level;
            // Example: with the root at indent 0, a second line at indent 0 becomes level 1 with
            // shift 1, so a following line at indent 1 becomes its child at level 2.
            level = 1;
            repaired = true;
        } else {
            level = static_cast<std::size_t>(parsed.level + shift);
        }
        if (level > lastAtLevel.size()) {
            // Deeper than a child of the line before: that line's child, as near as it can be.
            level = lastAtLevel.size();
            // Example: after a line at level 1 the path holds two nodes, so a line reading level 4
            // is clamped to 2 and becomes that line's child.
            repaired = true;
        }
        // level is at least 1 here, so the parent is always a node on the path.
        TreeNode* parent = lastAtLevel[level - 1];
        std::unique_ptr<TreeNode> node = MakeNode(std::move(parsed.spec));
        node->parent_ = parent;
        parent->children_.push_back(std::move(node));
        // The path is cut back to this node's parent and extended by this node, so later lines
        // find their parents by level.
        lastAtLevel.resize(level);
        lastAtLevel.push_back(parent->children_.back().get());
    }
    // Nothing was read, so the tree is left as it was.
    if (root == nullptr) {
        return ParseOutcome::NoLines;
    }
    // Replacing the root destroys the old nodes, and pointers into them become invalid.
    root_ = std::move(root);
    modified_ = false;
    MarkSaved();
    return repaired ? ParseOutcome::Repaired : ParseOutcome::Clean;
}

void CollectionTree::MarkSaved() {
    saved_.clear();
    for (TreeNode* node : InOrder()) {
        const TreeNode* parent = node->Parent();
        // Entries are recorded in pre-order, with parent id 0 for the root.
        saved_.push_back({node->Id(), parent != nullptr ? parent->Id() : 0, node->spec});
    }
}

void CollectionTree::Adopt(CollectionTree&& merged) {
    root_ = std::move(merged.root_);
    // Keeping the larger counter stops nodes made later from taking ids already in the adopted
    // tree.
    nextId_ = std::max(nextId_, merged.nextId_);
    // merged gets a fresh root with the same spec, so it stays a valid tree after giving up its
    // nodes.
    merged.root_ = merged.MakeNode(root_->spec);
}

}  // namespace vellumar
