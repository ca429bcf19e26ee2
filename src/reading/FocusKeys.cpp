#include "reading/FocusKeys.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vellumar {
namespace {

bool IsTextField(const QWidget& widget) {
    if (qobject_cast<const QLineEdit*>(&widget) != nullptr ||
        qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr ||
        qobject_cast<const QPlainTextEdit*>(&widget) != nullptr) {
        return true;
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(&widget)) {
        return !text->isReadOnly();
    }
    const auto* combo = qobject_cast<const QComboBox*>(&widget);
    return combo != nullptr && combo->isEditable();
}

// A menu bar that has the keys (after Alt, or Esc in one of its menus) walks and opens its
// menus with these and picks one by its underlined letter; it has no use for the others.
bool IsMenuBarKey(int key, Qt::KeyboardModifiers held) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Space:
            return true;
        default:
            return key >= Qt::Key_A && key <= Qt::Key_Z && !held.testFlag(Qt::ControlModifier);
    }
}

bool IsListKey(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool FocusKeepsKey(const QWidget* focus, int key, Qt::KeyboardModifiers modifiers) {
    if (focus == nullptr) {
        return false;
    }
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    if (qobject_cast<const QMenuBar*>(focus) != nullptr) {
        return IsMenuBarKey(key, held);
    }
    if (qobject_cast<const QMenu*>(focus) != nullptr || IsTextField(*focus)) {
        return true;
    }
    return qobject_cast<const QAbstractItemView*>(focus) != nullptr &&
           !held.testFlag(Qt::ControlModifier) && IsListKey(key);
}

}  // namespace vellumar
