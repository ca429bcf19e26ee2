#pragma once

#include <QString>
#include <vector>

#include "browser/FileEntry.h"

namespace vellumar {

/// The order of two entries under column `column` (negative: `a` first), ascending. Folders
/// come before everything else and ".." before other folders; names compare by the locale
/// after upper-casing, column 1 by size, column 3 by time (to the minute the texts carry), the
/// others by their text ignoring letter case. The drive list sorts by name in every column.
int CompareEntries(const FileEntry& a, const FileEntry& b, int column);

/// Sorts once by `column`; `descending` reverses every rule, so folders then follow files.
/// Entries that compare equal keep their order.
void SortEntries(std::vector<FileEntry>& entries, int column, bool descending);

/// A column caption without its " <<" or " >>" marker.
QString WithoutSortMarker(const QString& caption);
/// A column caption with the marker of the given direction (any old marker replaced).
QString WithSortMarker(const QString& caption, bool descending);

}  // namespace vellumar
