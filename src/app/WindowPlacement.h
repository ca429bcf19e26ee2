#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <functional>

#include "app/GeneralSettings.h"

namespace vellumar {

/// Where a window stored with the bounds `wanted` is shown: on the screen it overlaps most
/// (the first screen when it overlaps none), no larger than that screen's free area and moved
/// inside it. A screen that was unplugged, or settings from a larger desktop, would otherwise
/// leave the window where nobody can reach it. Without screens `wanted` is kept.
QRect FitOnScreens(const QRect& wanted, const QList<QRect>& screens);

/// Fits the stored bounds of the explorer and the reading window to `screens` (their free
/// areas) before the windows take them.
void FitStoredWindows(GeneralSettings& general, const QList<QRect>& screens);

/// The free areas of the screens present, the primary screen first.
QList<QRect> AvailableScreenAreas();

/// Gives a top-level window the bounds `bounds`, whose corner is that of the window's frame
/// (title bar included), as the stored bounds of both windows are meant.
void PlaceWindowFrame(QWidget& window, const QRect& bounds);

/// Keeps the whole frame of a window, title bar included, on the screens. The frame is known
/// only once the window manager has framed a shown window: the first move, resize or show that
/// reveals it after each show brings the frame onto the screen it covers most. A maximised or
/// full-screen window is the window manager's to place. Deleted with the window.
class FrameOnScreens final : public QObject {
public:
    using ScreenAreas = std::function<QList<QRect>()>;

    FrameOnScreens(QWidget& window, ScreenAreas screens);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BringFrameOnScreen();

    QWidget& window_;
    ScreenAreas screens_;
    bool pending_ = false;
};

}  // namespace vellumar
