/*
 * Maps a key and its modifiers to an explorer action. MapExplorerKey first applies its gates in
 * order, then checks the keys shared with the reading window. It tries the explorer-only keys only
 * in the Window context.
 */
#include "explorer/MainKeys.h"

#include "explorer/MainCommands.h"

namespace vellumar {
namespace {

KeyDecision Run(int tag) {
    return {KeyAction::Command, tag};
}

// Keys that work in both windows: the shared Help, Tools and Favorite commands.
KeyDecision SharedKey(int key, Qt::KeyboardModifiers modifiers) {
    // Modifiers must match exactly, so Ctrl+Shift+T does not run Options.
    if (modifiers == Qt::NoModifier) {
        switch (key) {
            case Qt::Key_Escape:
                return {KeyAction::Minimize, 0};
            case Qt::Key_F1:
                return Run(tag::kContents);
            default:
                return {};
        }
    }
    if (modifiers != Qt::ControlModifier) {
        return {};
    }
    switch (key) {
        case Qt::Key_T:
            return Run(tag::kOptions);
        case Qt::Key_L:
            return Run(tag::kCleanFavorite);
        case Qt::Key_I:
            return Run(tag::kAddFavorite);
        case Qt::Key_D:
            return Run(tag::kCleanCards);
        case Qt::Key_B:
            return Run(tag::kUseBookmark);
        default:
            return {};
    }
}

KeyDecision VisibleWindowKey(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Space && modifiers == Qt::NoModifier) {
        return {KeyAction::PreviewForward, 0};
    }
    if (key == Qt::Key_Space && modifiers == Qt::ShiftModifier) {
        return {KeyAction::PreviewBack, 0};
    }
    if (modifiers == Qt::ControlModifier && key == Qt::Key_O) {
        return Run(tag::kOpenDir);
    }
    if (modifiers == Qt::ControlModifier && key == Qt::Key_A) {
        return Run(tag::kSelectAll);
    }
    return {};
}

}  // namespace

KeyDecision MapExplorerKey(int key, Qt::KeyboardModifiers modifiers, bool menuLoop,
                           bool& dialogShown, KeyContext context) {
    // The keypad modifier is dropped so that keypad keys match the main keys.
    modifiers &= ~Qt::KeypadModifier;
    if (menuLoop) {
        return {};
    }
    // Only the first Esc after a dialog is swallowed. The flag is cleared here, so the next Esc
    // reaches Minimize.
    if (key == Qt::Key_Escape && dialogShown) {
        dialogShown = false;
        return {KeyAction::Swallow, 0};
    }
    // Alt combinations pass on untouched, and the dialog flag is kept for them.
    if (modifiers.testFlag(Qt::AltModifier)) {
        return {};
    }
    dialogShown = false;
    KeyDecision shared = SharedKey(key, modifiers);
    // In a text field or the reading window, the shared result stands even when it passes on, so
    // Ctrl+A and Space reach the path box.
    if (shared.action != KeyAction::PassOn || context != KeyContext::Window) {
        return shared;
    }
    return VisibleWindowKey(key, modifiers);
}

}  // namespace vellumar
