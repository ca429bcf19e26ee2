#include "options/DialogPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace vellumar {
namespace {

/// The size of `dialog` with its frame: known once it was shown, else taken to be as wide as the
/// owner's frame, which the same desktop draws alike.
QSize FramedSize(const QWidget& dialog, const QWidget* owner) {
    const QSize framed = dialog.frameGeometry().size();
    if (framed != dialog.size()) {
        return framed;
    }
    const QSize decoration =
        owner != nullptr ? owner->frameGeometry().size() - owner->size() : QSize(0, 0);
    return dialog.size() + decoration.expandedTo(QSize(0, 0));
}

}  // namespace

void CentreOver(QWidget& dialog, const QWidget* owner) {
    const QWidget* window = owner != nullptr ? owner->window() : nullptr;
    dialog.ensurePolished();
    if (!dialog.testAttribute(Qt::WA_Resized)) {
        dialog.adjustSize();  // what showing it would do; its size is needed now
    }
    QScreen* screen = window != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    const QRect over = window != nullptr ? window->frameGeometry() : area;
    const QSize framed = FramedSize(dialog, window);
    QPoint topLeft(over.x() + (over.width() - framed.width()) / 2,
                   over.y() + (over.height() - framed.height()) / 2);
    if (area.isValid()) {
        // A window partly off the screen still gets its dialog wholly on it.
        topLeft.setX(std::clamp(topLeft.x(), area.left(),
                                std::max(area.left(), area.right() + 1 - framed.width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(),
                                std::max(area.top(), area.bottom() + 1 - framed.height())));
    }
    dialog.move(topLeft);
    if (window != nullptr && window->windowHandle() != nullptr) {
        dialog.winId();  // the dialog's own window, to hang it on the owner's
        dialog.windowHandle()->setTransientParent(window->windowHandle());
    }
}

}  // namespace vellumar
