#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace vellumar {
namespace {

std::string Describe(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::strerror(error);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

/// The file a write really replaces: the end of a symbolic link (a settings file linked into
/// a folder of dotfiles stays linked), else `path` itself.
std::filesystem::path WriteTarget(const std::string& path, LinkUse links) {
    std::error_code error;
    if (links == LinkUse::Follow && std::filesystem::is_symlink(path, error)) {
        std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
        if (!error) {
            return resolved;
        }
    }
    return path;
}

/// The permissions the new file gets: those of the file it replaces, else the usual ones.
mode_t ModeFor(const std::filesystem::path& target, LinkUse links) {
    struct stat info {};
    const int got =
        links == LinkUse::Follow ? ::stat(target.c_str(), &info) : ::lstat(target.c_str(), &info);
    if (got == 0 && S_ISREG(info.st_mode)) {
        return info.st_mode & 07777;
    }
    return 0644;
}

}  // namespace

std::string WriteFileAtomically(const std::string& path, std::string_view bytes, LinkUse links) {
    std::filesystem::path target = WriteTarget(path, links);
    std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    mode_t mode = ModeFor(target, links);
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        return Describe("cannot create a temporary file for", path, errno);
    }
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    // mkstemp makes the file private; the data file keeps the permissions it had.
    ::fchmod(fd, mode);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(pattern.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(pattern.c_str());
        return Describe("cannot write", path, error);
    }
    return {};
}

std::string KeepBackupCopy(const std::string& path) {
    const std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
        return {};
    }
    return WriteFileAtomically(path + ".bak", *bytes);
}

std::optional<std::string> ReadWholeFile(const std::string& path, LinkUse links) {
    // A folder where a file is expected reads as a missing file (a stream would throw).
    // Pipes are read to their end, so "/dev/stdin" works for the command-line tool.
    const int noFollow = links == LinkUse::Refuse ? O_NOFOLLOW : 0;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | noFollow);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    if (S_ISREG(info.st_mode)) {
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    }
    char buffer[64 * 1024];
    while (true) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

}  // namespace vellumar
