#pragma once

#include <Qt>

class QWidget;

namespace vellumar {

/// Whether the control with the focus keeps key `key` from the reading window's key map.
///
/// The window sees every key before its controls, but a key that moves within a control belongs
/// to it: a menu bar or menu walks its menus with the arrows, a text field edits with every key,
/// and a list moves its current row with Up, Down, Home, End, Page Up and Page Down and chooses
/// it with Enter. Keys with Ctrl stay the window's except in a text field.
bool FocusKeepsKey(const QWidget* focus, int key, Qt::KeyboardModifiers modifiers);

}  // namespace vellumar
