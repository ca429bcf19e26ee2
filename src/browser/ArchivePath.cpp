#include "browser/ArchivePath.h"

#include <algorithm>

namespace vellumar {

namespace {

constexpr std::string_view kDelimiters = "/|";

char UpperChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool IsDriveList(std::string_view path) {
    return UpperAscii(path) == UpperAscii(kDriveList);
}

bool IsArchivePath(std::string_view path) {
    return path.find('|') != std::string_view::npos;
}

std::string ParentPart(std::string_view path) {
    const auto last = path.find_last_of(kDelimiters);
    return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

std::string NamePart(std::string_view path) {
    const auto last = path.find_last_of(kDelimiters);
    return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string InnerFolder(std::string_view path) {
    const auto bar = path.find('|');
    if (bar == std::string_view::npos) {
        return {};
    }
    const auto last = path.find_last_of(kDelimiters);
    return std::string(path.substr(bar + 1, last - bar));
}

std::string ArchivePart(std::string_view path) {
    const auto bar = path.find('|');
    return bar == std::string_view::npos ? std::string() : std::string(path.substr(0, bar));
}

std::string InsideArchive(std::string_view path) {
    const auto bar = path.find('|');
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
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string UpperAscii(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), UpperChar);
    return result;
}

}  // namespace vellumar
