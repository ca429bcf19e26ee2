/*
 * Produces the pieces of a freedesktop-style Trash entry. These are the percent-encoded Path
 * value, the whole info-file text, and the home Trash folder taken from the environment or the
 * password database. It also finds the top folder of a volume by walking up while the device
 * number stays the same.
 */
#include "fileops/TrashInfo.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "fileops/FileNames.h"
#include "platform/PercentCoding.h"

namespace vellumar {
namespace {

/// The unreserved bytes of a URI and "/" stand as they are; every other byte is escaped.
bool KeptInTrashPath(unsigned char byte) {
    return byte == '/' || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') ||
           std::string_view("-._~").find(static_cast<char>(byte)) != std::string_view::npos;
}

std::string HomeFolder() {
    // HOME counts only when it is absolute. Otherwise the user's password-database entry supplies
    // the home folder, and empty text comes back when neither does.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

std::string TrashPathEncoded(std::string_view path) {
    return PercentEncode(path, KeptInTrashPath);
}

std::string TrashPathDecoded(std::string_view encoded) {
    return PercentDecode(encoded);
}

std::string TrashInfoText(std::string_view originalPath, std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    char date[32];
    // Local time to the second with no zone, the form DeletionDate uses.
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + TrashPathEncoded(originalPath) + "\nDeletionDate=" + date + "\n";
}

std::string HomeTrashFolder() {
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules say.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
        return ChildPath(data, "Trash");
    }
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : ChildPath(home, ".local/share/Trash");
}

std::string VolumeTop(const std::string& folder) {
    std::string top = ResolvedPath(folder);
    struct stat info {};
    if (top.empty() || ::stat(top.c_str(), &info) != 0) {
        return {};
    }
    // Example: for /mnt/usb/books on a drive mounted at /mnt/usb, /mnt/usb shares the device and
    // /mnt does not, so the result is /mnt/usb.
    while (top != "/") {
        const std::string parent = FolderOf(top);
        struct stat above {};
        // A parent that cannot be examined also ends the climb at the current folder.
        if (::stat(parent.c_str(), &above) != 0 || above.st_dev != info.st_dev) {
            break;
        }
        top = parent;
    }
    return top;
}

}  // namespace vellumar
