#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace vellumar {
namespace {

constexpr std::string_view kReadOnlyText = ": the file is read-only";

std::atomic<WriteStageHook> stageHook{nullptr};

void Reach(WriteStage stage) {
    if (WriteStageHook hook = stageHook.load()) {
        hook(stage);
    }
}

WriteOutcome Failure(WriteFailure failure, std::string error) {
    return {failure, std::move(error)};
}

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

/// The regular file standing at `target`, as the write would find it; nullopt when there is none.
std::optional<struct stat> Existing(const std::filesystem::path& target, LinkUse links) {
    struct stat info {};
    const int got =
        links == LinkUse::Follow ? ::stat(target.c_str(), &info) : ::lstat(target.c_str(), &info);
    if (got != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return info;
}

/// A rename only needs the folder's permission, so a file the user made read-only would be
/// replaced all the same; its missing write bit (or a refusal of the system's own check, for an
/// owner other than us) is taken as the user's wish to keep it as it is.
bool IsReadOnly(const std::filesystem::path& target, const struct stat& info) {
    return (info.st_mode & S_IWUSR) == 0 || ::access(target.c_str(), W_OK) != 0;
}

/// The folder's entry for the new file reaches the disk only with the folder itself; a
/// file system that cannot sync folders has no such entry to lose, so a failure is not reported.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

/// Writes the bytes in two halves so that a test can stop the write in the middle.
bool WriteHalves(int fd, std::string_view bytes) {
    const std::size_t half = bytes.size() / 2;
    if (!WriteAll(fd, bytes.substr(0, half))) {
        return false;
    }
    Reach(WriteStage::HalfWritten);
    return WriteAll(fd, bytes.substr(half));
}

bool IsTemporaryName(std::string_view name, std::string_view fileName) {
    constexpr std::size_t kRandomChars = 6;  // the "XXXXXX" of mkstemp
    if (name.size() != fileName.size() + 2 + kRandomChars || !name.starts_with('.') ||
        name.substr(1, fileName.size()) != fileName || name[fileName.size() + 1] != '.') {
        return false;
    }
    for (char c : name.substr(fileName.size() + 2)) {
        const bool alphanumeric =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alphanumeric) {
            return false;
        }
    }
    return true;
}

}  // namespace

WriteOutcome ReplaceFile(const std::string& path, std::string_view bytes, LinkUse links) {
    std::filesystem::path target = WriteTarget(path, links);
    std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const std::optional<struct stat> existing = Existing(target, links);
    if (existing && IsReadOnly(target, *existing)) {
        return Failure(WriteFailure::ReadOnly, "cannot write " + path + std::string(kReadOnlyText));
    }
    const mode_t mode = existing ? existing->st_mode & 07777 : 0644;
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        return Failure(WriteFailure::Failed,
                       Describe("cannot create a temporary file for", path, errno));
    }
    Reach(WriteStage::BeforeTemporary);
    bool ok = WriteHalves(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    // mkstemp makes the file private; the data file keeps the permissions it had.
    ::fchmod(fd, mode);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok) {
        Reach(WriteStage::BeforeRename);
    }
    if (ok && ::rename(pattern.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(pattern.c_str());
        return Failure(WriteFailure::Failed, Describe("cannot write", path, error));
    }
    Reach(WriteStage::AfterRename);
    SyncFolder(folder);
    return {};
}

std::string WriteFileAtomically(const std::string& path, std::string_view bytes, LinkUse links) {
    return ReplaceFile(path, bytes, links).error;
}

bool IsReadOnlyError(std::string_view error) {
    return error.ends_with(kReadOnlyText);
}

int RemoveStaleTemporaries(const std::string& path, std::chrono::seconds minAge) {
    namespace fs = std::filesystem;
    const fs::path target = WriteTarget(path, LinkUse::Follow);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const std::string fileName = target.filename().string();
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& candidate = it->path();
        std::error_code entryError;
        // A link or folder of that name is none of ours: only plain files are removed.
        if (!IsTemporaryName(candidate.filename().string(), fileName) ||
            !fs::is_regular_file(fs::symlink_status(candidate, entryError))) {
            continue;
        }
        const fs::file_time_type changed = fs::last_write_time(candidate, entryError);
        if (entryError || now - changed < minAge) {
            continue;
        }
        if (fs::remove(candidate, entryError)) {
            ++removed;
        }
    }
    return removed;
}

void SetWriteStageHook(WriteStageHook hook) {
    stageHook.store(hook);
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
