#pragma once

#include <QString>
#include <vector>

#include "browser/FileEntry.h"

namespace vellumar {

/// A file the reading window can open: neither a folder, a drive nor an archive.
bool IsReadable(const FileEntry& entry);

/// Panels 1 to 4 of either status bar for the entry at `row` of `entries`.
struct FileStatusTexts {
    /// "n/m": the entry's place among the readable files of the list.
    QString place;
    QString name;
    /// "1000B" or "2KB" (thousands, not kibibytes), a comma and the date; empty for a drive.
    QString sizeAndDate;
    QString typeName;
};

FileStatusTexts FileStatusOf(const std::vector<FileEntry>& entries, int row);

}  // namespace vellumar
