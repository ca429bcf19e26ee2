#pragma once

#include <QList>
#include <QRect>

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

}  // namespace vellumar
