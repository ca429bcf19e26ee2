#include "fileops/ByteNameTrash.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>

#include "fileops/FileNames.h"

namespace vellumar {
namespace {

// The Trash's info files carry the original path as a URL path: every byte outside the
// unreserved set percent-encoded, so a GBK name comes back as the same bytes.
std::string PercentEncodedPath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') ||
                           std::string_view("-._~/").find(c) != std::string_view::npos;
        if (plain) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string InfoText(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + PercentEncodedPath(path) + "\nDeletionDate=" + date + "\n";
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// Creating the info file exclusively is what claims a name in the Trash, so two programs
// trashing "a.txt" at once never overwrite each other's entry.
int ReserveInfoFile(const std::string& trash, const std::string& name, std::string& chosen) {
    for (int attempt = 1; attempt < 10000; ++attempt) {
        chosen = attempt == 1 ? name : name + "." + std::to_string(attempt);
        // A file left in the Trash without its info file still holds its name: the rename
        // would replace it.
        if (::access((trash + "/files/" + chosen).c_str(), F_OK) == 0) {
            continue;
        }
        const std::string info = trash + "/info/" + chosen + ".trashinfo";
        const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

std::string MoveToHomeTrashByBytes(const std::string& path, const std::string& trash) {
    std::string name;
    const int fd = ReserveInfoFile(trash, BaseName(path), name);
    if (fd < 0) {
        return "The Trash refused \"" + path + "\" (" + std::strerror(errno) + "); it was kept.";
    }
    const std::string info = trash + "/info/" + name + ".trashinfo";
    const bool written = WriteAll(fd, InfoText(path));
    ::close(fd);
    if (!written || ::rename(path.c_str(), (trash + "/files/" + name).c_str()) != 0) {
        const int error = written ? errno : EIO;
        ::unlink(info.c_str());
        return "The Trash refused \"" + path + "\" (" + std::strerror(error) + "); it was kept.";
    }
    return {};
}

}  // namespace vellumar
