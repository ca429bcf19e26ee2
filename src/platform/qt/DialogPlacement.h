#pragma once

class QWidget;

namespace vellumar {

/// Opens the top-level `dialog` centred over `owner`'s window (its frame included, as far as the
/// desktop shows it), kept on that window's screen, at least as wide as its title needs, and makes
/// it that window's transient so that the desktop keeps it above the window. Called before each
/// show while the dialog is hidden, so a dialog kept between showings opens over whichever window
/// asks for it now, wherever that was moved meanwhile. Without an owner it is centred on the
/// primary screen.
void CentreOver(QWidget& dialog, const QWidget* owner);

/// The window the reader works in when a dialog whose parent is `parent` is asked for: the
/// active window, else `parent`'s window when it is shown, else the first shown top-level
/// window that is no dialog. Never `dialog` itself; nullptr when no window is shown.
///
/// Dialogs that belong to the explorer are asked for from the reading window too, while the
/// explorer is hidden, so their parent alone does not say where the reader is looking.
QWidget* WindowInUse(const QWidget* parent, const QWidget* dialog = nullptr);

/// CentreOver the window in use for a dialog whose parent is `dialog`'s. Leaves the placement
/// to the window system when no window is shown.
void CentreOverWindowInUse(QWidget& dialog);

}  // namespace vellumar
