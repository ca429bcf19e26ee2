#pragma once

#include <string>

namespace vellumar {

/// Empties `folder`, the user's private archive folder, and leaves it in place closed to
/// others (mode 0700); creates it when missing. Links inside are removed, never followed. A
/// folder that is a link, not a folder, or not the user's own is left untouched. Stops at the
/// first entry that cannot be removed. Returns an empty text on success, else the reason.
std::string ClearPrivateFolder(const std::string& folder);

}  // namespace vellumar
