#include "app/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace vellumar {
namespace {

qint64 OverlapArea(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : static_cast<qint64>(common.width()) * common.height();
}

void FitBounds(std::int32_t& left, std::int32_t& top, std::int32_t& width, std::int32_t& height,
               const QList<QRect>& screens) {
    const QRect fitted = FitOnScreens(QRect(left, top, width, height), screens);
    left = fitted.left();
    top = fitted.top();
    width = fitted.width();
    height = fitted.height();
}

}  // namespace

QRect FitOnScreens(const QRect& wanted, const QList<QRect>& screens) {
    if (screens.isEmpty()) {
        return wanted;
    }
    const QRect* screen = &screens.front();
    qint64 best = 0;
    for (const QRect& candidate : screens) {
        const qint64 area = OverlapArea(wanted, candidate);
        if (area > best) {
            best = area;
            screen = &candidate;
        }
    }
    const int width = std::clamp(wanted.width(), 1, std::max(screen->width(), 1));
    const int height = std::clamp(wanted.height(), 1, std::max(screen->height(), 1));
    const int left =
        std::clamp(wanted.left(), screen->left(), screen->left() + screen->width() - width);
    const int top =
        std::clamp(wanted.top(), screen->top(), screen->top() + screen->height() - height);
    return QRect(left, top, width, height);
}

void FitStoredWindows(GeneralSettings& general, const QList<QRect>& screens) {
    FitBounds(general.mainleft, general.maintop, general.mainwidth, general.mainheight, screens);
    FitBounds(general.bookleft, general.booktop, general.bookwidth, general.bookheight, screens);
}

QList<QRect> AvailableScreenAreas() {
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        areas.push_back(primary->availableGeometry());
    }
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen()) {
            areas.push_back(screen->availableGeometry());
        }
    }
    return areas;
}

}  // namespace vellumar
