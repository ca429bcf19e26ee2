#include "app/CommandLine.h"

#include <filesystem>
#include <system_error>

namespace vellumar {
std::string AbsolutePath(std::string_view argument, const std::string& workingDir) {
    if (!argument.starts_with('/') && workingDir.empty()) {
        return std::string(argument);
    }
    // Tidied ("//", "./", "../") the way the file list writes its paths, so that the path
    // matches the list's entry for the same file.
    std::filesystem::path joined = argument.starts_with('/')
                                       ? std::filesystem::path(std::string(argument))
                                       : std::filesystem::path(workingDir) / std::string(argument);
    return joined.lexically_normal().string();
}

RunMode ModeOf(std::string_view firstArgument) {
    if (firstArgument == "/x") {
        return RunMode::CloseInstances;
    }
    if (firstArgument == "-install") {
        return RunMode::Install;
    }
    return RunMode::Normal;
}

void ApplyPathArgument(std::string_view argument, const std::string& workingDir,
                       GeneralSettings& general) {
    if (argument.empty()) {
        return;
    }
    std::string path = AbsolutePath(argument, workingDir);
    std::size_t slash = path.rfind('/');
    std::string_view name = std::string_view(path).substr(slash + 1);
    std::error_code error;
    // A file without an extension (a README) is still a file to read.
    if (name.find('.') == std::string_view::npos &&
        !std::filesystem::is_regular_file(path, error)) {
        general.lastdir = path;
        general.lastfile.clear();
        general.mainexit = true;
        return;
    }
    // The folder part without its trailing "/", except for the root itself.
    general.lastdir = slash == 0 ? "/" : path.substr(0, slash);
    general.lastfile = std::filesystem::exists(path, error) ? path : "";
    general.mainexit = false;
}

}  // namespace vellumar
