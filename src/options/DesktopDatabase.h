#pragma once

#include <string>

namespace vellumar {

/// Rebuilds the MIME cache of the desktop entries in `applicationsFolder` with the
/// update-desktop-database program, waiting for it, so that file managers offer a new "Open
/// With" entry at once. Nothing happens when the program is not installed. Empty text on
/// success, else what went wrong.
std::string RunUpdateDesktopDatabase(const std::string& applicationsFolder);

}  // namespace vellumar
