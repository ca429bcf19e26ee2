#include "windows/DialogPlacement.h"

#include <QLayout>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/qt/TitleRoom.h"

namespace vellumar {
namespace {

// The frame a window manager puts around a window not shown yet: as large as the owner's.
QMargins FrameOf(const QWidget& owner) {
    const QRect frame = owner.frameGeometry();
    const QRect inner = owner.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// Moves `frame` into `area` as far as it goes, its top-left corner first.
QRect KeptInside(QRect frame, const QRect& area) {
    frame.moveRight(std::min(frame.right(), area.right()));
    frame.moveBottom(std::min(frame.bottom(), area.bottom()));
    frame.moveLeft(std::max(frame.left(), area.left()));
    frame.moveTop(std::max(frame.top(), area.top()));
    return frame;
}

}  // namespace

void PlaceOver(QWidget& window, const QWidget& owner) {
    KeepTitleWhole(window);
    if (QLayout* layout = window.layout()) {
        layout->activate();  // a layout that fixes the size sets it now
    }
    const QSize size = window.size().expandedTo(window.minimumSize());
    const QWidget& ownerWindow = *owner.window();
    const QMargins frame = FrameOf(ownerWindow);
    QRect outer(QPoint(0, 0), size.grownBy(frame));
    outer.moveCenter(ownerWindow.frameGeometry().center());
    if (const QScreen* screen = ownerWindow.screen()) {
        outer = KeptInside(outer, screen->availableGeometry());
    }
    // Placed by its inner rectangle: the frame a window had when last shown is forgotten once it
    // is hidden, and a position that counts it would put a title bar above the screen.
    window.setGeometry(outer.marginsRemoved(frame));
}

}  // namespace vellumar
