#pragma once

#include <QString>

class QWidget;

namespace vellumar {

/// Opens the book window on a file (the bundled sample book when `path` is empty) and shows it.
/// Returns the window, owned by the caller, or nullptr when no window could be opened.
QWidget* OpenFirstWindow(const QString& path);

}  // namespace vellumar
