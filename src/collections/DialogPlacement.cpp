/*
 * Chooses the window the reader is looking at and centres a collection dialog over it. WindowInUse
 * falls back from the active window to the parent's top-level window, then to the first shown
 * top-level window that is no dialog, each checked by Usable. CentreOverWindowInUse estimates the
 * dialog's outer size and moves it to the centre of that window's frame, clamped to its screen.
 */
#include "collections/DialogPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <algorithm>

namespace vellumar {
namespace {

// Popups, tool tips and the dialog itself never count as the window to centre over.
bool Usable(const QWidget* window, const QDialog* dialog) {
    return window != nullptr && window != dialog && window->isVisible() &&
           window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip;
}

// The top-left corner that puts a frame of `size` at the centre of `over`, inside `screen`.
QPoint CentredCorner(const QRect& over, const QSize& size, const QRect& screen) {
    QPoint corner = over.center() - QPoint(size.width() / 2, size.height() / 2);
    if (!screen.isEmpty()) {
        // The max keeps a frame wider than the screen at the screen's left. For example, a
        // 400-wide frame on a 1920-wide screen starting at 0 may start at most at 1520.
        corner.setX(std::clamp(corner.x(), screen.left(),
                               std::max(screen.left(), screen.right() + 1 - size.width())));
        corner.setY(std::clamp(corner.y(), screen.top(),
                               std::max(screen.top(), screen.bottom() + 1 - size.height())));
    }
    return corner;
}

}  // namespace

QWidget* WindowInUse(const QWidget* parent, const QDialog* dialog) {
    if (QWidget* active = QApplication::activeWindow(); Usable(active, dialog)) {
        return active;
    }
    if (parent != nullptr) {
        if (QWidget* window = parent->window(); Usable(window, dialog)) {
            return window;
        }
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (Usable(top, dialog) && qobject_cast<QDialog*>(top) == nullptr) {
            return top;
        }
    }
    return nullptr;
}

void CentreOverWindowInUse(QDialog& dialog) {
    const QWidget* window = WindowInUse(dialog.parentWidget(), &dialog);
    if (window == nullptr) {
        return;
    }
    // A dialog not shown yet has no frame: it is taken to get one as thick as the window's.
    const QSize frame = dialog.isVisible()
                            ? dialog.frameGeometry().size()
                            : dialog.size() + (window->frameGeometry().size() - window->size());
    // With no screen the rectangle is empty, which turns the clamping off.
    const QScreen* screen = window->screen();
    dialog.move(CentredCorner(window->frameGeometry(), frame,
                              screen != nullptr ? screen->availableGeometry() : QRect()));
}

}  // namespace vellumar
