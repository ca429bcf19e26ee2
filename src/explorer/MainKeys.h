#pragma once

#include <Qt>

namespace vellumar {

/// What a key pressed anywhere in the explorer window does before the focused control sees it.
enum class KeyAction {
    /// The key goes on to the focused control.
    PassOn,
    /// The key is used up and does nothing (the Esc that closed a dialog).
    Swallow,
    /// Runs the command `KeyDecision::tag`.
    Command,
    Minimize,
    PreviewForward,
    PreviewBack,
};

/// Where a key reaching the explorer's key map was typed.
enum class KeyContext {
    /// In the explorer window, into a control other than a text field.
    Window,
    /// Into a text field of the explorer window (the path box): keys that type or edit text,
    /// Space and Ctrl+A among them, are the field's own.
    TextField,
    /// In the reading window, which passes on the keys it has no use for.
    Reading,
};

struct KeyDecision {
    KeyAction action = KeyAction::PassOn;
    int tag = 0;
};

/// The explorer's key map. `dialogShown` is the flag a command sets when it showed a dialog; it
/// is cleared here as the map says.
KeyDecision MapExplorerKey(int key, Qt::KeyboardModifiers modifiers, bool menuLoop,
                           bool& dialogShown, KeyContext context);

}  // namespace vellumar
