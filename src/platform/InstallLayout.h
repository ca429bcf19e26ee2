#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellumar {

/// Where the program's own files are, relative to its executable, so that a build tree, an
/// install under any prefix and an unpacked package all find them. A build tree keeps
/// everything beside the executables in bin/ (plug-ins) and bin/data/ (shipped data); an
/// install keeps plug-ins in <prefix>/lib/vellumar/ and data in <prefix>/share/vellumar/.
struct InstallLayout {
    /// The folder of the executable, without a trailing "/".
    std::string executableDir;

    /// The folders that may hold plug-ins, in the order they are tried.
    std::vector<std::string> PluginFolders() const;
    /// The folders that may hold the shipped data (help pages, sample book), in order.
    std::vector<std::string> DataFolders() const;
    /// True when the executable sits in an installed tree (<prefix>/bin beside
    /// <prefix>/share/vellumar) rather than in a build tree or a portable folder.
    bool IsInstalled() const;

    /// The first `folder/relative` of DataFolders() that is a regular file; empty when none.
    std::string FindDataFile(std::string_view relative) const;
};

/// The layout of the running executable.
InstallLayout RunningInstallLayout();

}  // namespace vellumar
