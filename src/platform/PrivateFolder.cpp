/*
 * Chooses and prepares a folder for one user's runtime files. UserRuntimeFolder names it under
 * XDG_RUNTIME_DIR or, failing that, under a temporary folder with the user id appended.
 * MakePrivateFolder creates or checks it, reporting any problem as text rather than throwing.
 */
#include "platform/PrivateFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vellumar {

std::string UserRuntimeFolder(const std::string& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0') {
        return std::string(runtime) + "/" + name;
    }
    const char* temp = std::getenv("TMPDIR");
    std::string base = temp != nullptr && *temp != '\0' ? temp : "/tmp";
    // Drops trailing slashes but keeps a lone "/", so TMPDIR "/var/tmp/" gives
    // "/var/tmp/<name>-<uid>".
    while (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    return base + "/" + name + "-" + std::to_string(::geteuid());
}

std::string MakePrivateFolder(const std::string& folder) {
    // EEXIST falls through, so an existing entry gets the same checks as a new one.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return "cannot create " + folder + ": " + std::strerror(errno);
    }
    // lstat, not stat: a link planted in a shared folder must not stand in for ours.
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        return "cannot examine " + folder + ": " + std::strerror(errno);
    }
    if (!S_ISDIR(info.st_mode)) {
        return folder + " is not a folder";
    }
    if (info.st_uid != ::geteuid()) {
        return folder + " belongs to another user";
    }
    // chmod runs only when a group or other bit is set.
    if ((info.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        return "cannot close " + folder + " to other users: " + std::strerror(errno);
    }
    return {};
}

}  // namespace vellumar
