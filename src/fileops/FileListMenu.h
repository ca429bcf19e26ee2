#pragma once

#include <QString>
#include <string>
#include <vector>

namespace vellumar {

/// What the context menu's enabling rules look at when it pops up.
struct MenuFacts {
    /// An entry is selected.
    bool selected = false;
    /// The list shows the drive list.
    bool driveList = false;
    /// The selected file lies inside an archive.
    bool archive = false;
    /// The selected file is the ".." entry.
    bool parentEntry = false;
    /// Exactly one entry is selected.
    bool exactlyOne = false;
    /// The selected entry is a folder.
    bool folder = false;
};

/// One item of the file list's context menu, in menu order.
struct MenuItemSpec {
    /// The item's name; empty for a separator.
    const char* name;
    const char* caption;
    bool hidden;
};

/// The items of the context menu, separators included.
const std::vector<MenuItemSpec>& ContextMenuItems();
/// Whether the item called `name` is enabled.
bool MenuItemEnabled(const std::string& name, const MenuFacts& facts);

/// The fixed items of the "&Send to" sub-menu, named "Send_To0" to "Send_To2".
const std::vector<QString>& SendToFixedCaptions();
/// Whether fixed send-to item `index` (0 to 2), or SendTo entry `index` (4 and on), is enabled.
bool SendToItemEnabled(int index, const MenuFacts& facts);

}  // namespace vellumar
