#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace vellumar::testing {

/// Presses `key` in `window` as the desktop delivers it: to an open menu, else to the control
/// with the focus, from where it travels up through its parents as long as nobody takes it.
/// Returns false when nothing could receive it.
inline bool DeliverKey(QWidget& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* target = popup != nullptr ? popup : window.focusWidget();
    if (target == nullptr) {
        return false;
    }
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
    return true;
}

}  // namespace vellumar::testing
