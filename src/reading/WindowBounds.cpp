/*
 * Keeps restored window bounds on a visible screen: a window that no screen shows enough of is
 * centred on the first screen, shrunk to fit when it is larger.
 */
#include "reading/WindowBounds.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace vellumar {

QRect KeepOnScreens(const QRect& bounds, const QList<QRect>& screens) {
    // With no screens listed, the bounds are left as they are.
    if (screens.isEmpty()) {
        return bounds;
    }
    for (const QRect& screen : screens) {
        // A sliver is not enough to grab the window by: ask for a title bar's worth.
        const QRect shared = screen.intersected(bounds);
        if (shared.width() >= 40 && shared.height() >= 20) {
            return bounds;
        }
    }
    const QRect& target = screens.constFirst();
    // Each side is at least 1 and at most the screen's. For example, 2000×100 on a 1920×1040 area
    // gives 1920×100, placed 470 below the area's top.
    const int width = std::min(std::max(bounds.width(), 1), target.width());
    const int height = std::min(std::max(bounds.height(), 1), target.height());
    return {target.left() + (target.width() - width) / 2,
            target.top() + (target.height() - height) / 2, width, height};
}

QList<QRect> AvailableScreens() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas << screen->availableGeometry();
    }
    return areas;
}

}  // namespace vellumar
