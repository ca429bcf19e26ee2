#pragma once

#include <string>
#include <string_view>

#include "app/ApplicationState.h"

namespace vellumar {

/// The loading half of a normal run: defaults, reading positions, settings (with the file-type
/// table they describe), mark file, then the command-line path. Missing files are no error.
void LoadApplicationState(ApplicationState& state, const std::string& programDir,
                          std::string_view pathArgument, const std::string& workingDir);

/// The saving half, once the windows are gone: the file-type table back into its settings, the
/// settings with the current scheme, then the reading positions. A refused write is reported and
/// the rest is still saved. Returns false when anything could not be written.
bool SaveApplicationState(ApplicationState& state);

}  // namespace vellumar
