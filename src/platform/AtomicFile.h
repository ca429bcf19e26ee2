#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vellumar {

/// Writes `bytes` to a temporary file beside `path` and renames it over `path`, so a crash never
/// leaves a half-written file. Returns an empty string on success, else a description of the
/// failure (the old file, if any, is then untouched).
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

/// The whole content of a file, or nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace vellumar
