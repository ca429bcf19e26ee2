/*
 * Describes the file list's context menu: the items in menu order with captions, and by name the
 * rule that enables each. ContextMenuItems gives the layout, MenuItemEnabled finds an item's rule
 * in a name table and applies it to MenuFacts, and the "Send to" sub-menu has its own fixed
 * captions and an index rule. Separators have empty names, so no rule matches them.
 */
#include "fileops/FileListMenu.h"

namespace vellumar {
namespace {

// "as index 3" of the menu's rules: something real is selected outside the drive list and
// archives.
bool OnSelection(const MenuFacts& f) {
    return f.selected && !f.driveList && !f.archive && !f.parentEntry;
}

// Captureless lambdas convert to the plain function pointer.
struct Rule {
    const char* name;
    bool (*enabled)(const MenuFacts&);
};

// Looked up by name, so order does not matter; the first matching name wins.
const Rule kRules[] = {
    {"ItemOpen", [](const MenuFacts& f) { return f.selected && !f.driveList && !f.parentEntry; }},
    {"ItemView", [](const MenuFacts& f) { return f.selected && !f.archive; }},
    {"SubMenuSend", OnSelection},
    {"ItemOpCut", OnSelection},
    {"ItemOpCopy", OnSelection},
    {"ItemOpPaste", [](const MenuFacts& f) { return !f.driveList && !f.archive; }},
    {"ItemRename", [](const MenuFacts& f) { return OnSelection(f) && f.exactlyOne; }},
    {"ItemDelete", OnSelection},
    {"ItemFileAttr", OnSelection},
    {"ItemFolder", [](const MenuFacts& f) { return !f.driveList && !f.archive; }},
};

}  // namespace

const std::vector<MenuItemSpec>& ContextMenuItems() {
    // Built once on the first call and returned by reference for the rest of the program.
    static const std::vector<MenuItemSpec> items = {
        {"ItemOpen", "&Read", false},
        {"ItemView", "&Open", false},
        {"", "", false},
        {"SubMenuSend", "&Send to", false},
        {"", "", false},
        {"ItemOpCut", "Cu&t", false},
        {"ItemOpCopy", "&Copy", false},
        {"ItemOpPaste", "&Paste", false},
        {"", "", false},
        {"ItemRename", "&Rename", false},
        {"ItemDelete", "&Delete", false},
        {"", "", true},
        {"ItemFileAttr", "&Attributes ...", true},
        {"", "", false},
        {"ItemFolder", "&New Folder ...", false},
    };
    return items;
}

bool MenuItemEnabled(const std::string& name, const MenuFacts& facts) {
    for (const Rule& rule : kRules) {
        if (name == rule.name) {
            return rule.enabled(facts);
        }
    }
    // Names without a rule, separators' empty names included, are disabled.
    return false;
}

const std::vector<QString>& SendToFixedCaptions() {
    static const std::vector<QString> captions = {QStringLiteral("Other Folder ..."),
                                                  QStringLiteral("Clipboard as Contents"),
                                                  QStringLiteral("Clipboard as FileName")};
    return captions;
}

// 0 is always enabled, 1 and 2 only when the selected entry is not a folder, 3 never (3 > 4 is
// false), 4 needs a selection, above 4 always, negatives never.
bool SendToItemEnabled(int index, const MenuFacts& facts) {
    switch (index) {
        case 0:
            return true;
        case 1:
        case 2:
            return !facts.folder;
        case 4:
            return facts.selected;
        default:
            return index > 4;
    }
}

}  // namespace vellumar
