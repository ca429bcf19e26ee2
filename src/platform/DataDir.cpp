/*
 * Picks the folder for the program's data files in a fixed order. A non-empty VELLUMAR_HOME comes
 * first. Next is the executable's folder, when it is writable and not an installed tree. Last is
 * XDG_CONFIG_HOME (or HOME/.config) plus "/vellumar". Every result ends in "/". The sources are
 * gathered separately, so ChooseDataDir depends only on its argument.
 */
#include "platform/DataDir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/InstallLayout.h"

namespace vellumar {
namespace {

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string Created(std::string folder) {
    std::error_code error;
    // An error here is dropped; the path is returned regardless.
    std::filesystem::create_directories(folder, error);
    return WithSlash(std::move(folder));
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string ChooseDataDir(const DataDirSources& sources) {
    if (!sources.vellumarHome.empty()) {
        return Created(sources.vellumarHome);
    }
    // An installed program keeps its users' files in their own folders even when they may
    // write to its bin folder (an install under their home).
    if (!sources.executableDir.empty() && !InstallLayout{sources.executableDir}.IsInstalled() &&
        ::access(sources.executableDir.c_str(), W_OK) == 0) {
        return WithSlash(sources.executableDir);
    }
    std::string config = sources.xdgConfigHome;
    // A relative value is not used: with XDG_CONFIG_HOME "cfg" and HOME "/home/u" the result is
    // "/home/u/.config/vellumar/".
    if (config.empty() || config.front() != '/') {
        config = sources.home + "/.config";
    }
    return Created(config + "/vellumar");
}

DataDirSources DataDirSourcesFromEnvironment() {
    return {Environment("VELLUMAR_HOME"), ExecutableDir(), Environment("XDG_CONFIG_HOME"),
            Environment("HOME")};
}

std::string ExecutableDir() {
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return executable.parent_path().string();
}

}  // namespace vellumar
