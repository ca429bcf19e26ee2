/*
 * Finds the neighbouring file row for previous-file and next-file stepping. It walks the
 * explorer's entries from a start row in the step's direction, passing over names that end in .zip
 * or .rar in any letter case.
 */
#include "reading/FileStep.h"

#include "browser/FileEntry.h"

namespace vellumar {
namespace {

bool IsArchiveName(const QString& path) {
    return path.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive) ||
           path.endsWith(QStringLiteral(".rar"), Qt::CaseInsensitive);
}

}  // namespace

std::optional<int> StepToFile(const std::vector<FileEntry>& entries, int from, int step) {
    const int count = static_cast<int>(entries.size());
    if (from < 0 || from >= count || step == 0) {
        return std::nullopt;
    }
    // Any entry that is not a file ends the walk. Example: from row 3 with step +1, if row 4 is
    // a.zip and row 5 a folder, the result is nothing.
    for (int row = from + step; row >= 0 && row < count; row += step) {
        const FileEntry& entry = entries[static_cast<std::size_t>(row)];
        if (entry.KindText() != kKindFile) {
            return std::nullopt;
        }
        if (!IsArchiveName(entry.Path())) {
            return row;
        }
    }
    return std::nullopt;
}

}  // namespace vellumar
