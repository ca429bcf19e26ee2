#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vellumar {

/// What a symbolic link standing at a data file's path means. `Follow`: the file it leads to (a
/// settings file linked from a folder of dotfiles). `Refuse`: nothing; a read finds no file and a
/// write replaces the link itself, for folders where a link may have been planted.
enum class LinkUse { Follow, Refuse };

/// Writes `bytes` to a temporary file beside `path` and renames it over `path`, so a crash never
/// leaves a half-written file. Returns an empty string on success, else a description of the
/// failure (the old file, if any, is then untouched).
std::string WriteFileAtomically(const std::string& path, std::string_view bytes,
                                LinkUse links = LinkUse::Follow);

/// Keeps a copy of the file at `path` as `path + ".bak"` (written atomically, replacing an older
/// copy), before a file that held lines the program could not read is first rewritten. Returns an
/// empty string on success or when there is no file to keep, else a description of the failure.
std::string KeepBackupCopy(const std::string& path);

/// The whole content of a file, or nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path, LinkUse links = LinkUse::Follow);

}  // namespace vellumar
