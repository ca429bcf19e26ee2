#pragma once

class QWidget;

namespace vellumar {

/// Opens `window` (a dialog or tool window of `owner`) centred over `owner`'s window and kept on
/// the screen that shows it, at least as wide as its title needs. Called before each show while
/// the window is hidden, so it opens over the window wherever that was moved meanwhile, whatever
/// the window manager would choose.
void PlaceOver(QWidget& window, const QWidget& owner);

}  // namespace vellumar
