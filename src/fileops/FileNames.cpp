/*
 * Splits and joins slash-separated path text, and asks the file system about paths through stat
 * and realpath. FolderOf and BaseName first strip trailing slashes, so "a/b/" splits the same way
 * as "a/b". InsideTree relies on ResolvedPath, so links and "." or ".." components cannot hide
 * that one folder lies inside another.
 */
#include "fileops/FileNames.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>

namespace vellumar {
namespace {

// A lone "/" is kept: "/" stays "/", while "a//" becomes "a".
std::string_view WithoutTrailingSlash(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    return path;
}

}  // namespace

std::string NameRefusal(std::string_view name) {
    if (name.empty()) {
        return "The name is empty.";
    }
    if (name == "." || name == "..") {
        return "The name \"" + std::string(name) + "\" is reserved.";
    }
    if (name.find('/') != std::string_view::npos) {
        return "A name cannot contain \"/\".";
    }
    if (name.find('\0') != std::string_view::npos) {
        return "A name cannot contain a NUL character.";
    }
    return {};
}

// Traced: "/x" gives "/", "a/b/" gives "a", and "name" with no slash gives ".".
std::string FolderOf(std::string_view path) {
    path = WithoutTrailingSlash(path);
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
}

std::string BaseName(std::string_view path) {
    path = WithoutTrailingSlash(path);
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// An empty folder gives "/name", which is a path right under the root.
std::string ChildPath(std::string_view folder, std::string_view name) {
    std::string joined(folder);
    if (joined.empty() || joined.back() != '/') {
        joined += '/';
    }
    joined += name;
    return joined;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) {
        return false;
    }
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// A path that cannot be resolved, for example one that does not exist, answers false. The last
// check, for a '/' right after the prefix, keeps "/data2" from counting as inside "/data".
bool InsideTree(const std::string& folder, const std::string& tree) {
    const std::string inner = ResolvedPath(folder);
    const std::string outer = ResolvedPath(tree);
    if (inner.empty() || outer.empty()) {
        return false;
    }
    if (inner == outer || outer == "/") {
        return true;
    }
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
           inner[outer.size()] == '/';
}

long long VolumeOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return -1;
    }
    return static_cast<long long>(info.st_dev);
}

// realpath allocates its result with malloc when given nullptr, so the deleter releases it with
// free.
std::string ResolvedPath(const std::string& path) {
    struct Free {
        void operator()(char* text) const { std::free(text); }
    };
    std::unique_ptr<char, Free> real(::realpath(path.c_str(), nullptr));
    return real ? std::string(real.get()) : std::string();
}

}  // namespace vellumar
