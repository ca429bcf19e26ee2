#pragma once

#include <map>
#include <string>
#include <vector>

namespace vellumar {

/// One command of a window: its tag, the caption shown (shortcut text included, as the menus
/// show it) and the tool-bar hint.
struct CommandSpec {
    int tag = 0;
    std::string caption;
    std::string hint;
    bool checkable = false;
};

/// What the menus show of a command right now.
struct CommandState {
    bool enabled = true;
    bool checked = false;
    bool visible = true;
    /// Replaces the table's caption when not empty (captions that change with the state).
    std::string caption;
};

/// A window's commands kept as data: menus, tool bars and pop-ups are built from it, one
/// handler switches on the tag, and tests read the states without any widget.
class CommandTable {
public:
    explicit CommandTable(std::vector<CommandSpec> specs);

    bool Has(int tag) const { return states_.contains(tag); }
    /// The spec of `tag`; the tag must be in the table.
    const CommandSpec& Spec(int tag) const;
    const std::vector<CommandSpec>& Specs() const { return specs_; }

    const CommandState& State(int tag) const;
    bool Enabled(int tag) const { return State(tag).enabled; }
    bool Checked(int tag) const { return State(tag).checked; }
    bool Visible(int tag) const { return State(tag).visible; }
    /// The caption shown now.
    const std::string& Caption(int tag) const;

    void SetEnabled(int tag, bool enabled) { Mutable(tag).enabled = enabled; }
    void SetChecked(int tag, bool checked) { Mutable(tag).checked = checked; }
    void SetVisible(int tag, bool visible) { Mutable(tag).visible = visible; }
    void SetCaption(int tag, std::string caption) { Mutable(tag).caption = std::move(caption); }

private:
    CommandState& Mutable(int tag);

    std::vector<CommandSpec> specs_;
    std::map<int, CommandState> states_;
};

}  // namespace vellumar
