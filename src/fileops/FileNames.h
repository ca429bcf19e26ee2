#pragma once

#include <string>
#include <string_view>

namespace vellumar {

/// Why `name` cannot name a new file or folder: empty, ".", "..", or holding "/" or a NUL
/// byte. Empty text when the name is fine.
std::string NameRefusal(std::string_view name);

/// The folder part of `path` without its trailing "/" ("/" for a path right under the root);
/// a trailing "/" of `path` itself is ignored.
std::string FolderOf(std::string_view path);
/// The last component of `path`; a trailing "/" is ignored.
std::string BaseName(std::string_view path);
/// `folder` + "/" + `name`, with one "/" between them.
std::string ChildPath(std::string_view folder, std::string_view name);

/// The path with every link and "." or ".." resolved; empty when it does not exist.
std::string ResolvedPath(const std::string& path);

/// True when both paths name the same file or folder (same device and inode); false when
/// either does not exist.
bool SameFile(const std::string& a, const std::string& b);
/// True when `folder` is `tree` itself or lies somewhere below it, links resolved.
bool InsideTree(const std::string& folder, const std::string& tree);
/// The device (st_dev) of the volume holding `path`, links followed; -1 when it cannot be read.
long long VolumeOf(const std::string& path);

}  // namespace vellumar
