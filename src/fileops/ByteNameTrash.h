#pragma once

#include <string>

namespace vellumar {

/// Moves `path` into the home Trash at `trash` (its "files" and "info" folders exist) by its
/// bytes, as the desktop's Trash expects: an info file is reserved first under a free name, then
/// the entry is renamed beside it. For names that are not UTF-8, which the toolkit's own Trash
/// cannot name. Returns an error message, empty when the entry is in the Trash; on an error the
/// entry stays where it was.
std::string MoveToHomeTrashByBytes(const std::string& path, const std::string& trash);

}  // namespace vellumar
