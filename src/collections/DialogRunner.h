#pragma once

#include <QDialog>
#include <functional>

namespace vellumar {

/// Shows a dialog modally and returns its result. The dialogs take one so that tests can drive
/// them through their buttons and keys instead of waiting on a modal window.
using DialogRunner = std::function<int(QDialog&)>;

/// The runner of the program: `QDialog::exec`.
inline int ExecDialog(QDialog& dialog) {
    return dialog.exec();
}

}  // namespace vellumar
