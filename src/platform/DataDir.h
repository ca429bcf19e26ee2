#pragma once

#include <string>

namespace vellumar {

/// Where the data directory may come from.
struct DataDirSources {
    /// `VELLUMAR_HOME`; used whenever it is not empty.
    std::string vellumarHome;
    /// The folder of the running executable; used when it is writable (portable use) and not
    /// the bin folder of an installed tree.
    std::string executableDir;
    /// `XDG_CONFIG_HOME`; when empty or relative, `home` + "/.config" stands in.
    std::string xdgConfigHome;
    std::string home;
};

/// The folder that holds every data file of the program, always ending in "/". The folder is
/// created when it does not exist yet; when that fails the path is still returned, and the
/// first write there reports the failure.
std::string ChooseDataDir(const DataDirSources& sources);

/// The sources as this process sees them.
DataDirSources DataDirSourcesFromEnvironment();

/// The folder of the running executable, without a trailing "/"; empty when unknown.
std::string ExecutableDir();

}  // namespace vellumar
