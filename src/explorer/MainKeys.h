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

struct KeyDecision {
    KeyAction action = KeyAction::PassOn;
    int tag = 0;
};

/// The explorer's key map. `dialogShown` is the flag a command sets when it showed a dialog; it
/// is cleared here as the map says. `windowVisible` is false while the reading window is in use
/// and the keys reach the explorer through it.
KeyDecision MapExplorerKey(int key, Qt::KeyboardModifiers modifiers, bool menuLoop,
                           bool& dialogShown, bool windowVisible);

}  // namespace vellumar
