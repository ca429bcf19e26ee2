#include "fileops/ByteNameTrash.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>

#include "fileops/FileNames.h"
#include "fileops/TrashInfo.h"

namespace vellumar {
namespace {

// The longest name a common file system takes; the info file adds ".trashinfo" to it.
constexpr std::size_t kNameMax = 255;
constexpr std::string_view kInfoSuffix = ".trashinfo";

std::string Absolute(const std::string& path) {
    if (!path.empty() && path.front() == '/') {
        return path;
    }
    std::unique_ptr<char, decltype(&std::free)> here(::getcwd(nullptr, 0), &std::free);
    return here ? ChildPath(here.get(), path) : path;
}

/// A folder of our own: made 0700 when missing, and used only when it is a real folder (not
/// a link someone planted) owned by this user.
bool OwnFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid();
}

bool OwnTrash(const std::string& trash) {
    return OwnFolder(trash) && OwnFolder(trash + "/files") && OwnFolder(trash + "/info");
}

/// The home Trash with its two folders, made when missing. The user may have put it
/// elsewhere by a link, so links are followed here.
bool HomeTrashReady(const std::string& trash) {
    std::error_code error;
    std::filesystem::create_directories(FolderOf(trash), error);
    for (const std::string& folder : {trash, trash + "/files", trash + "/info"}) {
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            return false;
        }
    }
    return true;
}

/// The device of `path`, or of the nearest folder above it that exists.
dev_t DeviceOfNearest(std::string path) {
    struct stat info {};
    while (::stat(path.c_str(), &info) != 0 && path != "/" && path != ".") {
        path = FolderOf(path);
    }
    return info.st_dev;
}

/// Cuts `name` to at most `size` bytes, never inside a UTF-8 sequence.
std::string Shortened(const std::string& name, std::size_t size) {
    if (name.size() <= size) {
        return name;
    }
    std::size_t end = size;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
        --end;
    }
    return name.substr(0, end);
}

/// The name in the Trash for try `attempt`: the entry's own name, then "name.2", "name.3"...,
/// cut so that the info file's name still fits the file system.
std::string TrashName(const std::string& name, int attempt) {
    const std::string suffix = attempt == 1 ? std::string() : "." + std::to_string(attempt);
    return Shortened(name, kNameMax - kInfoSuffix.size() - suffix.size()) + suffix;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            if (wrote == 0) {
                errno = EIO;
            }
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

/// Writes `text` to a fresh hidden file in `folder`; its path, or empty text with errno set.
std::string WrittenAside(const std::string& folder, const std::string& text) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = folder + "/.vellumar-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter++) + ".part";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) {
            continue;
        }
        if (fd < 0) {
            return {};
        }
        const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
        const int error = errno;
        if (::close(fd) != 0 || !written) {
            const int why = written ? errno : error;
            ::unlink(path.c_str());
            errno = why;
            return {};
        }
        return path;
    }
    errno = EEXIST;
    return {};
}

/// Claims a free name in `trash` by creating its info file exclusively. A name taken in
/// `files` without an info file is skipped too: the rename would replace that entry.
std::string ClaimName(const std::string& trash, const std::string& name) {
    for (int attempt = 1; attempt < 10000; ++attempt) {
        const std::string chosen = TrashName(name, attempt);
        struct stat info {};
        if (::lstat((trash + "/files/" + chosen).c_str(), &info) == 0) {
            continue;
        }
        const std::string infoPath = trash + "/info/" + chosen + std::string(kInfoSuffix);
        const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return chosen;
        }
        if (errno != EEXIST) {
            return {};
        }
    }
    errno = EEXIST;
    return {};
}

std::string Refusal(const std::string& path, const std::string& why) {
    return "The Trash cannot take \"" + path + "\" (" + why + "); it was kept.";
}

}  // namespace

ByteNameTrash::ByteNameTrash(TrashPlaces places) : places_(std::move(places)) {}

std::string ByteNameTrash::MoveToTrash(const std::string& given) const {
    std::string path = Absolute(given);
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) {
        return "\"" + path + "\" does not exist.";
    }
    // The recorded place is the real one, so a Restore puts the entry back on its volume even
    // when it was reached through a linked folder.
    const std::string folder = ResolvedPath(FolderOf(path));
    if (folder.empty()) {
        return Refusal(path, std::strerror(errno));
    }
    Place place;
    if (std::string why = ChooseTrash(ChildPath(folder, BaseName(path)), entry.st_dev, place);
        !why.empty()) {
        return Refusal(path, why);
    }
    return Put(path, BaseName(path), place);
}

std::string ByteNameTrash::ChooseTrash(const std::string& original, dev_t device,
                                       Place& place) const {
    const std::string home = places_.homeTrash.empty() ? HomeTrashFolder() : places_.homeTrash;
    if (home.empty()) {
        return "no home folder is known";
    }
    const bool homeReady = HomeTrashReady(home);
    const dev_t homeDevice = places_.homeDevice.value_or(DeviceOfNearest(home));
    if (device == homeDevice) {
        if (!homeReady) {
            return "the Trash folder " + home + " cannot be used";
        }
        place = {home, original};
        return {};
    }
    const std::string folder = FolderOf(original);
    const std::string top = places_.volumeTop ? places_.volumeTop(folder) : VolumeTop(folder);
    if (top.empty()) {
        return "the top of its volume cannot be found";
    }
    place.trash = VolumeTrash(top);
    if (place.trash.empty()) {
        return "no Trash folder can be made on its volume at " + top;
    }
    // On a volume the place is kept relative to its top, so it still holds when the volume is
    // mounted elsewhere.
    const std::string prefix = top == "/" ? std::string("/") : top + "/";
    place.recordedPath =
        original.compare(0, prefix.size(), prefix) == 0 ? original.substr(prefix.size()) : original;
    return {};
}

std::string ByteNameTrash::VolumeTrash(const std::string& top) {
    const std::string shared = ChildPath(top, ".Trash");
    const std::string uid = std::to_string(::getuid());
    struct stat info {};
    // The administrator's shared Trash counts only as a real sticky folder: anyone could
    // otherwise redirect our files through a link.
    if (::lstat(shared.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
        (info.st_mode & S_ISVTX) != 0 && OwnTrash(shared + "/" + uid)) {
        return shared + "/" + uid;
    }
    const std::string own = ChildPath(top, ".Trash-" + uid);
    return OwnTrash(own) ? own : std::string();
}

std::string ByteNameTrash::Put(const std::string& path, const std::string& name,
                               const Place& place) {
    const std::string chosen = ClaimName(place.trash, name);
    if (chosen.empty()) {
        return Refusal(path, std::strerror(errno));
    }
    const std::string info = place.trash + "/info/" + chosen + std::string(kInfoSuffix);
    auto giveUp = [&](int error) {
        ::unlink(info.c_str());
        return Refusal(path, std::strerror(error));
    };
    const std::string aside =
        WrittenAside(place.trash + "/info", TrashInfoText(place.recordedPath, std::time(nullptr)));
    if (aside.empty()) {
        return giveUp(errno);
    }
    // The claimed, still empty info file is replaced by a whole one in one step.
    if (::rename(aside.c_str(), info.c_str()) != 0) {
        const int error = errno;
        ::unlink(aside.c_str());
        return giveUp(error);
    }
    if (::rename(path.c_str(), (place.trash + "/files/" + chosen).c_str()) != 0) {
        return giveUp(errno);
    }
    return {};
}

}  // namespace vellumar
