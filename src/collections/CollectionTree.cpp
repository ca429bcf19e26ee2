#include "collections/CollectionTree.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "collections/StoredText.h"

namespace vellumar {
namespace {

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
};

// The data takes the rest of the line, so a path holding "?" comes back whole.
std::optional<ParsedLine> ParseLine(std::string_view line) {
    ParsedLine parsed;
    while (static_cast<std::size_t>(parsed.level) < line.size() && line[parsed.level] == '\t') {
        ++parsed.level;
    }
    line.remove_prefix(parsed.level);
    std::string_view fields[3];
    for (std::string_view& field : fields) {
        const std::size_t mark = line.find('?');
        if (mark == std::string_view::npos) {
            return std::nullopt;
        }
        field = line.substr(0, mark);
        line.remove_prefix(mark + 1);
    }
    std::optional<int> image = ParseIndex(fields[1]);
    std::optional<int> selectedImage = ParseIndex(fields[2]);
    if (!image || !selectedImage) {
        return std::nullopt;
    }
    parsed.spec = {ReadStoredText(fields[0]), *image, *selectedImage, std::string(line)};
    return parsed;
}

void FormatNode(const TreeNode& node, int level, std::string& out) {
    out.append(static_cast<std::size_t>(level), '\t');
    out += OneLineText(node.spec.name);
    out += '?';
    out += std::to_string(node.spec.image);
    out += '?';
    out += std::to_string(node.spec.selectedImage);
    out += '?';
    out += WithoutLineBreaks(node.spec.data);
    out += '\n';
    for (const auto& child : node.Children()) {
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
    for (const TreeNode* node = parent_; node != nullptr; node = node->parent_) {
        ++level;
    }
    return level;
}

bool TreeNode::IsInside(const TreeNode& ancestor) const {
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
    return name.find('?') == std::string_view::npos;
}

CollectionTree::CollectionTree(NodeSpec root) : root_(MakeNode(std::move(root))) {}

std::unique_ptr<TreeNode> CollectionTree::MakeNode(NodeSpec spec) {
    auto node = std::make_unique<TreeNode>();
    spec.name = OneLineText(spec.name);
    node->spec = std::move(spec);
    node->id_ = nextId_++;
    return node;
}

TreeNode* CollectionTree::Find(std::uint64_t id) {
    for (TreeNode* node : InOrder()) {
        if (node->Id() == id) {
            return node;
        }
    }
    return nullptr;
}

TreeNode& CollectionTree::PlaceFor(TreeNode& selected) {
    if (selected.IsFolder() || selected.Parent() == nullptr) {
        return selected;
    }
    return *selected.Parent();
}

TreeNode& CollectionTree::Add(TreeNode& parent, NodeSpec spec) {
    std::unique_ptr<TreeNode> node = MakeNode(std::move(spec));
    node->parent_ = &parent;
    parent.children_.push_back(std::move(node));
    modified_ = true;
    return *parent.children_.back();
}

bool CollectionTree::Remove(TreeNode& node) {
    TreeNode* parent = node.Parent();
    if (parent == nullptr) {
        return false;
    }
    auto& siblings = parent->children_;
    std::erase_if(siblings, [&](const auto& child) { return child.get() == &node; });
    modified_ = true;
    return true;
}

void CollectionTree::Rename(TreeNode& node, std::string_view name) {
    node.spec.name = OneLineText(name);
    modified_ = true;
}

bool CollectionTree::CanMove(const TreeNode& node, const TreeNode& target) const {
    return node.Parent() != nullptr && target.IsFolder() && !target.IsInside(node);
}

bool CollectionTree::Move(TreeNode& node, TreeNode& target) {
    if (!CanMove(node, target)) {
        return false;
    }
    auto& siblings = node.parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& child) { return child.get() == &node; });
    std::unique_ptr<TreeNode> moving = std::move(*it);
    siblings.erase(it);
    moving->parent_ = &target;
    target.children_.push_back(std::move(moving));
    modified_ = true;
    return true;
}

void CollectionTree::Sort(const NameLess& less) {
    for (TreeNode* node : InOrder()) {
        std::stable_sort(node->children_.begin(), node->children_.end(),
                         [&](const auto& a, const auto& b) {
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
    return it == nodes.begin() || it == nodes.end() ? nullptr : *(it - 1);
}

std::string CollectionTree::Format() const {
    std::string out;
    FormatNode(*root_, 0, out);
    return out;
}

bool CollectionTree::Parse(std::string_view text) {
    std::unique_ptr<TreeNode> root;
    std::vector<TreeNode*> lastAtLevel;  // the path from the root to the last node kept
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        std::optional<ParsedLine> parsed = ParseLine(line);
        if (!parsed) {
            continue;
        }
        const auto level = static_cast<std::size_t>(parsed->level);
        if (root == nullptr) {
            if (level == 0) {
                root = MakeNode(std::move(parsed->spec));
                lastAtLevel = {root.get()};
            }
            continue;
        }
        if (level == 0 || level > lastAtLevel.size()) {
            continue;  // a second root, or a node deeper than a child of the last one
        }
        TreeNode* parent = lastAtLevel[level - 1];
        std::unique_ptr<TreeNode> node = MakeNode(std::move(parsed->spec));
        node->parent_ = parent;
        parent->children_.push_back(std::move(node));
        lastAtLevel.resize(level);
        lastAtLevel.push_back(parent->children_.back().get());
    }
    if (root == nullptr) {
        return false;
    }
    root_ = std::move(root);
    modified_ = false;
    return true;
}

}  // namespace vellumar
