/*
 * Finds where plug-ins and shipped data may lie, starting from the executable's folder. The folder
 * itself, or its data subfolder, comes first. When the folder is named bin, the matching
 * lib/vellumar or share/vellumar under its parent comes after it. FindDataFile walks DataFolders
 * in that order and takes the first regular file, while IsInstalled requires the share folder to
 * exist. For example, "/usr/local/bin" gives the plug-in folders "/usr/local/bin" and
 * "/usr/local/lib/vellumar".
 */
#include "platform/InstallLayout.h"

#include <filesystem>
#include <system_error>

#include "platform/DataDir.h"

namespace vellumar {
namespace {

/// `<prefix>` of an executable in `<prefix>/bin`; empty when the folder is not named bin.
std::string PrefixOf(const std::string& executableDir) {
    std::filesystem::path dir(executableDir);
    // A bare relative "bin" has no parent, so it yields no prefix.
    if (dir.filename() != "bin" || !dir.has_parent_path()) {
        return {};
    }
    return dir.parent_path().string();
}

bool IsDirectory(const std::string& path) {
    // The error_code overload turns a missing or unreadable path into false instead of an
    // exception.
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

}  // namespace

std::vector<std::string> InstallLayout::PluginFolders() const {
    std::vector<std::string> folders;
    // Without this guard an empty folder would give "/data" at the file-system root.
    if (executableDir.empty()) {
        return folders;
    }
    folders.push_back(executableDir);
    if (std::string prefix = PrefixOf(executableDir); !prefix.empty()) {
        folders.push_back(prefix + "/lib/vellumar");
    }
    return folders;
}

std::vector<std::string> InstallLayout::DataFolders() const {
    std::vector<std::string> folders;
    if (executableDir.empty()) {
        return folders;
    }
    folders.push_back(executableDir + "/data");
    if (std::string prefix = PrefixOf(executableDir); !prefix.empty()) {
        folders.push_back(prefix + "/share/vellumar");
    }
    return folders;
}

bool InstallLayout::IsInstalled() const {
    std::string prefix = PrefixOf(executableDir);
    // A folder named bin alone is not enough; the installed data folder must also exist.
    return !prefix.empty() && IsDirectory(prefix + "/share/vellumar");
}

std::string InstallLayout::FindDataFile(std::string_view relative) const {
    for (const std::string& folder : DataFolders()) {
        std::string path = folder + "/" + std::string(relative);
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) {
            return path;
        }
    }
    return {};
}

InstallLayout RunningInstallLayout() {
    return InstallLayout{ExecutableDir()};
}

}  // namespace vellumar
