#pragma once

#include <QList>
#include <QRect>

namespace vellumar {

/// `bounds` moved (and shrunk when larger) onto the first of `screens` when it meets none of
/// them, so a window is never restored where no screen shows it; unchanged when it meets one.
QRect KeepOnScreens(const QRect& bounds, const QList<QRect>& screens);

/// The available areas of the screens attached now.
QList<QRect> AvailableScreens();

}  // namespace vellumar
