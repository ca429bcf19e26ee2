#pragma once

#include <string>

namespace vellumar {

// Writing extracted archive members below the temporary archive folder. Every folder on the way
// is opened without following symbolic links, so a link left in the folder (by another program or
// user) can never lead a write outside it; the folder itself may be reached through links.

/// A stored name that is safe to extract below a folder: relative, no "." or ".." components.
bool IsSafeMemberName(const std::string& name);
/// Opens `folder` + "/" + `relative` for writing (created or truncated, mode 0644), making the
/// folders on the way. `relative` must be a safe member name (else -1 is returned). A link or
/// file standing where a folder belongs is replaced by a real folder, and a link at the file's
/// own place is removed first. Returns the descriptor, or -1.
int CreateFileBelow(const std::string& folder, const std::string& relative);
/// Makes the folder `folder` + "/" + `relative` and its parents in the same safe way.
bool MakeFoldersBelow(const std::string& folder, const std::string& relative);
/// Removes the file `folder` + "/" + `relative` (a failed copy) without following links.
void RemoveFileBelow(const std::string& folder, const std::string& relative);

}  // namespace vellumar
