#pragma once

class QDialog;
class QWidget;

namespace vellumar {

/// The window the reader works in when a dialog whose parent is `parent` is asked for: the
/// active window, else `parent`'s window when it is shown, else the first shown top-level
/// window that is no dialog. Never `dialog` itself; nullptr when no window is shown.
///
/// The collection dialogs belong to the explorer, which is hidden while the reading window is
/// in use, so their parent alone does not say where the reader is looking.
QWidget* WindowInUse(const QWidget* parent, const QDialog* dialog = nullptr);

/// Moves `dialog` so that it opens centred over the window in use, kept on that window's
/// screen. Leaves the placement to the window system when no window is shown.
void CentreOverWindowInUse(QDialog& dialog);

}  // namespace vellumar
