#pragma once

#include <Qt>

class QWidget;

namespace vellumar {

/// Whether the control with the focus keeps key `key` from the reading window's key map.
///
/// The window sees every key before its controls, but a key that moves within a control belongs
/// to it: a menu bar walks its menus with the arrows and picks one by its letter, a menu and a
/// text field take every key, and a list moves its current row with Up, Down, Home and End and
/// chooses it with Enter. The keys that turn pages and those with Ctrl stay the window's except
/// in a menu or a text field, so the book reads on while a list has the focus.
bool FocusKeepsKey(const QWidget* focus, int key, Qt::KeyboardModifiers modifiers);

}  // namespace vellumar
