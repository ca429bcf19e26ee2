#pragma once

class QWidget;

namespace vellumar {

/// Places the top-level `dialog` centred over the window of `owner` (its frame included, as far
/// as the desktop shows it), kept on that window's screen, and makes it that window's
/// transient, so that the desktop keeps it above the window. A dialog kept between showings is
/// placed again each time, over whichever window opens it now. Without an owner it is centred
/// on the primary screen.
void CentreOver(QWidget& dialog, const QWidget* owner);

}  // namespace vellumar
