#include "platform/qt/DialogPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/qt/TitleRoom.h"

namespace vellumar {
namespace {

bool Usable(const QWidget* window, const QWidget* dialog) {
    return window != nullptr && window != dialog && window->isVisible() &&
           window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip;
}

// The frame a window manager puts around `window`: as far as the desktop reports it.
QMargins FrameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// The size `dialog` opens at: what showing it would make it, known before it is shown.
QSize OpeningSize(QWidget& dialog) {
    dialog.ensurePolished();
    KeepTitleWhole(dialog);
    if (QLayout* layout = dialog.layout()) {
        layout->activate();  // a layout that fixes the size sets it now
    }
    if (!dialog.testAttribute(Qt::WA_Resized)) {
        dialog.adjustSize();
    }
    return dialog.size().expandedTo(dialog.minimumSize());
}

// Moves `frame` into `area` as far as it goes, its top-left corner first: a window partly off
// the screen still gets its dialog wholly on it.
QRect KeptInside(QRect frame, const QRect& area) {
    frame.moveRight(std::min(frame.right(), area.right()));
    frame.moveBottom(std::min(frame.bottom(), area.bottom()));
    frame.moveLeft(std::max(frame.left(), area.left()));
    frame.moveTop(std::max(frame.top(), area.top()));
    return frame;
}

void HangOn(QWidget& dialog, const QWidget& window) {
    if (window.windowHandle() == nullptr) {
        return;
    }
    dialog.winId();  // the dialog's own window, to hang it on the owner's
    dialog.windowHandle()->setTransientParent(window.windowHandle());
}

}  // namespace

void CentreOver(QWidget& dialog, const QWidget* owner) {
    const QWidget* window = owner != nullptr ? owner->window() : nullptr;
    const QSize size = OpeningSize(dialog);
    QScreen* screen = window != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    // A dialog not shown yet has no frame: it gets one as thick as its window's, which the same
    // desktop draws alike.
    const QMargins frame = window != nullptr ? FrameOf(*window) : FrameOf(dialog);
    QRect outer(QPoint(0, 0), size.grownBy(frame));
    outer.moveCenter(window != nullptr ? window->frameGeometry().center() : area.center());
    if (area.isValid()) {
        outer = KeptInside(outer, area);
    }
    // Placed by its inner rectangle: the frame a window had when last shown is forgotten once it
    // is hidden, and a position that counts it would put a title bar above the screen.
    dialog.setGeometry(outer.marginsRemoved(frame));
    if (window != nullptr) {
        HangOn(dialog, *window);
    }
}

QWidget* WindowInUse(const QWidget* parent, const QWidget* dialog) {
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

void CentreOverWindowInUse(QWidget& dialog) {
    if (const QWidget* window = WindowInUse(dialog.parentWidget(), &dialog)) {
        CentreOver(dialog, window);
    }
}

}  // namespace vellumar
