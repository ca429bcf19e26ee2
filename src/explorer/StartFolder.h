#pragma once

#include <string>

namespace vellumar {

/// The folder the explorer shows when no folder is remembered (a first start) or the
/// remembered one is gone: the user's documents folder (the desktop's XDG documents folder,
/// else ~/Documents) when it exists, else the home folder. Ends in "/".
std::string DefaultStartFolder();

}  // namespace vellumar
