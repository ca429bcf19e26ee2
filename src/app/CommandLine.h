#pragma once

#include <string>
#include <string_view>

#include "app/GeneralSettings.h"

namespace vellumar {

/// How the process runs, decided by its first argument alone.
enum class RunMode {
    /// Reads books; a non-empty first argument is a file or folder to open.
    Normal,
    /// "/x": asks every running instance to close, then ends.
    CloseInstances,
    /// "-install": only the installation options.
    Install,
};

/// The mode for a first argument (exact, case-sensitive comparison).
RunMode ModeOf(std::string_view firstArgument);

/// `argument` taken from `workingDir` when it is relative.
std::string AbsolutePath(std::string_view argument, const std::string& workingDir);

/// Lets a path given on the command line override `lastdir`, `lastfile` and `mainexit`.
///
/// A last component with a dot names a file: `lastdir` becomes its folder, `lastfile` the
/// path when that file exists (else empty) and `mainexit` false. Anything else names a folder:
/// `lastdir` becomes the path, `lastfile` empty and `mainexit` true. A relative path is taken
/// from `workingDir`.
void ApplyPathArgument(std::string_view argument, const std::string& workingDir,
                       GeneralSettings& general);

}  // namespace vellumar
