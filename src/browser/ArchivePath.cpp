/*
 * Splits and joins the file list's paths, placing an archive's "|" by testing each "|" in turn
 * against the file system. LastDelimiter, InnerFolder, ArchivePart and InsideArchive all go
 * through ArchiveBar, so each of these calls may stat several candidate files.
 */
#include "browser/ArchivePath.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>

namespace vellumar {

namespace {

char UpperChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// A name counts only when it ends in .zip or .rar in any letter case and stat shows a regular
// file, so a folder named "x.zip" does not count.
bool NamesArchiveFile(std::string_view text) {
    if (text.size() < 4) {
        return false;
    }
    const std::string extension = UpperAscii(text.substr(text.size() - 4));
    if (extension != ".ZIP" && extension != ".RAR") {
        return false;
    }
    struct stat info {};
    return ::stat(std::string(text).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The last delimiter: a "/", or the archive's "|" when nothing inside the archive follows it.
std::size_t LastDelimiter(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t bar = ArchiveBar(path);
    if (bar == std::string_view::npos) {
        return slash;
    }
    // A "/" before the bar belongs to the archive file's own path: "/d/a.zip|x" splits at the bar,
    // while "/d/a.zip|sub/x" splits at the last slash.
    return slash != std::string_view::npos && slash > bar ? slash : bar;
}

}  // namespace

std::size_t ArchiveBar(std::string_view path) {
    // Scanning left to right, the first "|" whose prefix names an archive file wins; any later
    // bars stay part of the inside text.
    for (std::size_t bar = path.find('|'); bar != std::string_view::npos;
         bar = path.find('|', bar + 1)) {
        if (NamesArchiveFile(path.substr(0, bar))) {
            return bar;
        }
    }
    return std::string_view::npos;
}

bool IsDriveList(std::string_view path) {
    return UpperAscii(path) == UpperAscii(kDriveList);
}

bool IsArchivePath(std::string_view path) {
    return ArchiveBar(path) != std::string_view::npos;
}

std::string ParentPart(std::string_view path) {
    const auto last = LastDelimiter(path);
    // The delimiter is kept: "a.zip|x.txt" gives "a.zip|", and "x.txt" without any delimiter gives
    // empty.
    return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

std::string NamePart(std::string_view path) {
    const auto last = LastDelimiter(path);
    return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string InnerFolder(std::string_view path) {
    const auto bar = ArchiveBar(path);
    if (bar == std::string_view::npos) {
        return {};
    }
    const auto last = LastDelimiter(path);
    // The last delimiter is never before the bar, so "a.zip|sub/x.txt" gives "sub/" and
    // "a.zip|x.txt" a zero-length, empty result.
    return std::string(path.substr(bar + 1, last - bar));
}

std::string ArchivePart(std::string_view path) {
    const auto bar = ArchiveBar(path);
    return bar == std::string_view::npos ? std::string() : std::string(path.substr(0, bar));
}

std::string InsideArchive(std::string_view path) {
    const auto bar = ArchiveBar(path);
    return bar == std::string_view::npos ? std::string() : std::string(path.substr(bar + 1));
}

std::string WithTrailingSlash(std::string_view path) {
    std::string result(path);
    if (result.empty() || (result.back() != '/' && result.back() != '|')) {
        result += '/';
    }
    return result;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string result(folder);
    if (result.empty() || (result.back() != '/' && result.back() != '|')) {
        result += '/';
    }
    result += name;
    return result;
}

std::string ExtensionOf(std::string_view path) {
    const std::string name = NamePart(path);
    const auto dot = name.rfind('.');
    // Only the name part is searched, so a dot in a folder name is ignored: "v1.2/readme" has no
    // extension.
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string UpperAscii(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), UpperChar);
    return result;
}

}  // namespace vellumar
