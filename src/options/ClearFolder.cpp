/*
 * Empties a folder without following any link. ClearPrivateFolder checks the top folder itself: it
 * creates the folder when it is missing, and refuses a link, a non-folder or a folder owned by
 * another user. It then passes the open descriptor to EmptyFolder. EmptyFolder walks the contents
 * depth first, and every stat, open and unlink is made relative to the parent's descriptor. The
 * first failure stops the walk at every level and comes back as readable text.
 */
#include "options/ClearFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace vellumar {
namespace {

std::string Reason(const std::string& path, int error) {
    return "Unable to delete " + path + ": " + std::strerror(error);
}

/// Removes everything inside the folder open as `dirFd` (which it takes over), depth first,
/// through descriptors only, so that no link on the way is ever followed.
std::string EmptyFolder(int dirFd, const std::string& path) {
    DIR* dir = ::fdopendir(dirFd);
    if (dir == nullptr) {
        int error = errno;
        ::close(dirFd);
        return Reason(path, error);
    }
    std::string failure;
    while (failure.empty()) {
        // readdir returns null both at the end and on an error; only a non-zero errno tells the
        // two apart.
        errno = 0;
        dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            if (errno != 0) {
                failure = Reason(path, errno);
            }
            break;
        }
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        const std::string child = path + "/" + std::string(name);
        struct stat info {};
        // With AT_SYMLINK_NOFOLLOW, a link to a folder is reported as a link, so it is unlinked
        // below rather than descended into.
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            failure = Reason(child, errno);
            break;
        }
        if (S_ISDIR(info.st_mode)) {
            // O_NOFOLLOW and O_DIRECTORY make the open fail, instead of following, if the entry is
            // no longer a plain folder after the fstatat.
            int childFd = ::openat(::dirfd(dir), entry->d_name,
                                   O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (childFd < 0) {
                failure = Reason(child, errno);
                break;
            }
            // The recursive call takes over childFd. The child folder is removed only once it has
            // been emptied without failure.
            failure = EmptyFolder(childFd, child);
            if (failure.empty() && ::unlinkat(::dirfd(dir), entry->d_name, AT_REMOVEDIR) != 0) {
                failure = Reason(child, errno);
            }
        } else if (::unlinkat(::dirfd(dir), entry->d_name, 0) != 0) {
            failure = Reason(child, errno);
        }
    }
    ::closedir(dir);
    return failure;
}

}  // namespace

std::string ClearPrivateFolder(const std::string& folder) {
    if (folder.empty()) {
        return "No archive folder to clear.";
    }
    // A successful mkdir means the folder did not exist, so a new, empty folder is already the
    // result.
    if (::mkdir(folder.c_str(), 0700) == 0) {
        return {};
    }
    // O_NOFOLLOW makes the open fail on a link and O_DIRECTORY on anything that is not a folder;
    // both end in the same refusal.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return folder + " is not a folder of yours; it was left as it is.";
    }
    struct stat info {};
    // Ownership is checked on the open descriptor, against the effective user id.
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()) {
        ::close(fd);
        return folder + " is not a folder of yours; it was left as it is.";
    }
    ::fchmod(fd, 0700);
    // EmptyFolder owns fd from here on and closes it through closedir on every path.
    return EmptyFolder(fd, folder);
}

}  // namespace vellumar
