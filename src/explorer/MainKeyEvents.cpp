#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QWheelEvent>

#include "browser/LsFileListView25.h"
#include "explorer/MainKeys.h"
#include "explorer/UnMain.h"
#include "reader/VMBook.h"

namespace vellumar {
namespace {

// A control that is typed into: a line edit, or a box with one (whose field passes it the keys).
// A read-only one, as the folder tree's box, takes no typing.
bool IsTextField(const QWidget* widget) {
    if (const auto* field = qobject_cast<const QLineEdit*>(widget); field != nullptr) {
        return !field->isReadOnly();
    }
    const auto* box = qobject_cast<const QComboBox*>(widget);
    return box != nullptr && box->isEditable();
}

}  // namespace

bool TFmMain::eventFilter(QObject* watched, QEvent* event) {
    // The window sees every key and wheel turn before the control that has the focus.
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::Wheel) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this || QApplication::activePopupWidget()) {
        return false;
    }
    // A name being edited in the file list takes every key it is typed with (spaces, Esc).
    if (type == QEvent::KeyPress && widget != list_ && list_->isAncestorOf(widget)) {
        return false;
    }
    if (type == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta != 0) {
            vmBook1_->TurnPage(delta < 0 ? 1 : -1, PageMove::Relative);
        }
        return true;
    }
    // The path box takes what is typed into it; the window keeps its command keys.
    QWidget* focus = focusWidget();
    const bool inTextField = IsTextField(focus) && (widget == focus || widget->isAncestorOf(focus));
    return HandleKey(*static_cast<QKeyEvent*>(event), inTextField);
}

bool TFmMain::HandleKey(QKeyEvent& event, bool inTextField) {
    const bool menuLoop = menuBar()->activeAction() != nullptr;
    const KeyContext context = !isVisible()  ? KeyContext::Reading
                               : inTextField ? KeyContext::TextField
                                             : KeyContext::Window;
    const KeyDecision decision =
        MapExplorerKey(event.key(), event.modifiers(), menuLoop, flags_.dialogShown, context);
    switch (decision.action) {
        case KeyAction::PassOn:
            return false;
        case KeyAction::Swallow:
            return true;
        case KeyAction::Command:
            ExecuteCommand(decision.tag);
            return true;
        case KeyAction::Minimize:
            MinimizeApplication();
            return true;
        case KeyAction::PreviewForward:
            vmBook1_->TurnPage(1, PageMove::Relative);
            return true;
        case KeyAction::PreviewBack:
            vmBook1_->TurnPage(-1, PageMove::Relative);
            return true;
    }
    return false;
}

}  // namespace vellumar
