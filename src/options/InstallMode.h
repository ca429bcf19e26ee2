#pragma once

#include <functional>

#include "options/ShellIntegration.h"
#include "platform/InstallLayout.h"

class QDialog;
class QIcon;

namespace vellumar {

/// Shows a modal dialog; tests pass one that presses its buttons instead of waiting.
using DialogRunner = std::function<void(QDialog&)>;
void ExecDialog(QDialog& dialog);

/// The icon desktop entries name: the theme's "vellumar" for an installed program, else the
/// image shipped beside the executable, so that a build tree's entries show it too.
std::string ShellIcon(const InstallLayout& layout);

/// The program's icon for its windows: the theme's for an installed program, else the image
/// shipped beside the executable.
QIcon ProgramIcon(const InstallLayout& layout);

/// The MIME type the system's database gives files with `extension`; empty when none.
std::string SystemMimeTypeOf(std::string_view extension);

/// The shell integration of the running program, under the user's XDG folders.
ShellIntegration ShellIntegrationOfProcess();

/// The "-install" mode: only the installation dialog, run by `run`. No data file of the
/// program is read or written and no other window is created. Returns the exit code.
int RunInstallMode(const DialogRunner& run = ExecDialog);

}  // namespace vellumar
