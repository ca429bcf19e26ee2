/*
 * Keeps windows reachable. FitOnScreens moves and shrinks a rectangle onto the screen it overlaps
 * most, FitStoredWindows applies it to the stored bounds before the windows exist, and
 * FrameOnScreens applies it again to a shown window's real frame. AvailableScreenAreas lists the
 * primary screen first, which makes it the fallback screen of FitOnScreens.
 */
#include "app/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace vellumar {
namespace {

// Computed in 64 bits, since the product of two large int sides can exceed int.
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
    // Only a strictly larger overlap wins, so on a tie the earlier screen is kept, and with no
    // overlap the first one.
    for (const QRect& candidate : screens) {
        const qint64 area = OverlapArea(wanted, candidate);
        if (area > best) {
            best = area;
            screen = &candidate;
        }
    }
    // The size is clamped first, so the position bounds below are never reversed. For example,
    // screen (0,0,1920,1080) and wanted (1800,100,400,300) keep width 400 and clamp left to at
    // most 1520, giving (1520,100,400,300).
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

void PlaceWindowFrame(QWidget& window, const QRect& bounds) {
    // A move of a top-level window places its frame; a geometry would place its inside, and
    // leave the title bar above the wanted corner, off the screen at the top.
    window.resize(bounds.size());
    window.move(bounds.topLeft());
}

FrameOnScreens::FrameOnScreens(QWidget& window, ScreenAreas screens)
    : QObject(&window), window_(window), screens_(std::move(screens)) {
    window_.installEventFilter(this);
}

bool FrameOnScreens::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::Show:
            // Each show rearms the fit; if the frame is not known yet, a later move or resize
            // finishes it.
            pending_ = true;
            BringFrameOnScreen();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (pending_) {
                BringFrameOnScreen();
            }
            break;
        default:
            break;
    }
    // False lets the window handle every event as usual.
    return false;
}

void FrameOnScreens::BringFrameOnScreen() {
    constexpr Qt::WindowStates kPlacedByManager =
        Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
    if (!window_.isVisible() || (window_.windowState() & kPlacedByManager) != 0) {
        pending_ = false;
        return;
    }
    const QRect frame = window_.frameGeometry();
    const QRect inside = window_.geometry();
    // pending_ stays set here, so the next move or resize tries again.
    if (frame == inside) {
        return;  // not framed yet (or never: then there is no title bar to lose)
    }
    // Cleared before the resize and move below, whose own events come back through eventFilter and
    // would otherwise start another fit.
    pending_ = false;
    const QRect fitted = FitOnScreens(frame, screens_());
    if (fitted == frame) {
        return;
    }
    const QSize decoration = frame.size() - inside.size();
    // For example, a frame of 1000x740 over an inside of 1000x710 is 0x30 of decoration; a fitted
    // 1000x700 gives an inside of 1000x670, never below the minimum size.
    const QSize insideSize = (fitted.size() - decoration).expandedTo(window_.minimumSize());
    if (insideSize != inside.size()) {
        window_.resize(insideSize);
    }
    // The move places the frame's corner, as in PlaceWindowFrame.
    window_.move(fitted.topLeft());
}

}  // namespace vellumar
