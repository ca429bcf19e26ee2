#include "browser/SafeExtract.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <vector>

namespace vellumar {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The non-empty components of a "/"-separated name; nothing for a name that is not safe.
bool SplitComponents(const std::string& relative, std::vector<std::string>& parts) {
    if (!IsSafeMemberName(relative)) {
        return false;
    }
    std::size_t pos = 0;
    while (pos <= relative.size()) {
        std::size_t end = relative.find('/', pos);
        if (end == std::string::npos) {
            end = relative.size();
        }
        if (end > pos) {
            parts.emplace_back(relative, pos, end - pos);
        }
        pos = end + 1;
    }
    return !parts.empty();
}

// The sub-folder `name` of the open folder `parent`, made when missing. A symbolic link or a
// file in its place is removed first: it may point anywhere, and following it would lead out.
int OpenSubfolder(int parent, const std::string& name) {
    int fd = ::openat(parent, name.c_str(), kFolderFlags);
    if (fd >= 0) {
        return fd;
    }
    if (errno == ELOOP || errno == ENOTDIR) {
        if (::unlinkat(parent, name.c_str(), 0) != 0) {
            return -1;
        }
    } else if (errno != ENOENT) {
        return -1;
    }
    if (::mkdirat(parent, name.c_str(), 0755) != 0 && errno != EEXIST) {
        return -1;
    }
    return ::openat(parent, name.c_str(), kFolderFlags);
}

// The folder extraction starts from, links allowed; an empty name is the current folder.
int OpenTop(const std::string& folder) {
    return ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Opens the folder holding the last of `parts` (all of them when `includeLast`), walking down
// from `folder` without following links. -1 on failure.
int OpenFolderChain(const std::string& folder, const std::vector<std::string>& parts,
                    bool includeLast) {
    std::error_code ignored;
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ignored);
    }
    int current = OpenTop(folder);
    const std::size_t depth = includeLast ? parts.size() : parts.size() - 1;
    for (std::size_t i = 0; i < depth && current >= 0; ++i) {
        int next = OpenSubfolder(current, parts[i]);
        ::close(current);
        current = next;
    }
    return current;
}

}  // namespace

bool IsSafeMemberName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) {
        return false;
    }
    std::size_t pos = 0;
    while (pos <= name.size()) {
        std::size_t end = name.find('/', pos);
        if (end == std::string::npos) {
            end = name.size();
        }
        std::string_view part(name.data() + pos, end - pos);
        if (part == ".." || part == ".") {
            return false;
        }
        pos = end + 1;
    }
    return true;
}

int CreateFileBelow(const std::string& folder, const std::string& relative) {
    std::vector<std::string> parts;
    if (!SplitComponents(relative, parts)) {
        return -1;
    }
    int parent = OpenFolderChain(folder, parts, false);
    if (parent < 0) {
        return -1;
    }
    // Overwrite always: whatever stands there (a read-only copy, a link) goes first.
    ::unlinkat(parent, parts.back().c_str(), 0);
    int fd = ::openat(parent, parts.back().c_str(),
                      O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    ::close(parent);
    return fd;
}

bool MakeFoldersBelow(const std::string& folder, const std::string& relative) {
    std::vector<std::string> parts;
    if (!SplitComponents(relative, parts)) {
        return false;
    }
    int made = OpenFolderChain(folder, parts, true);
    if (made < 0) {
        return false;
    }
    ::close(made);
    return true;
}

void RemoveFileBelow(const std::string& folder, const std::string& relative) {
    std::vector<std::string> parts;
    if (!SplitComponents(relative, parts)) {
        return;
    }
    int parent = OpenTop(folder);
    for (std::size_t i = 0; i + 1 < parts.size() && parent >= 0; ++i) {
        int next = ::openat(parent, parts[i].c_str(), kFolderFlags);
        ::close(parent);
        parent = next;
    }
    if (parent >= 0) {
        ::unlinkat(parent, parts.back().c_str(), 0);
        ::close(parent);
    }
}

}  // namespace vellumar
