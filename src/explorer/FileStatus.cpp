/*
 * Builds the texts of the first four status-bar panels for one row of a file list, counting that
 * row's place among the files the reading window can open.
 */
#include "explorer/FileStatus.h"

namespace vellumar {

bool IsReadable(const FileEntry& entry) {
    if (entry.IsDir() || entry.IsDrive()) {
        return false;
    }
    const QString upper = entry.Path().toUpper();
    return !upper.endsWith(QLatin1String(".ZIP")) && !upper.endsWith(QLatin1String(".RAR"));
}

FileStatusTexts FileStatusOf(const std::vector<FileEntry>& entries, int row) {
    FileStatusTexts texts;
    // A row outside the list gives all four texts empty.
    if (row < 0 || row >= static_cast<int>(entries.size())) {
        return texts;
    }
    int readable = 0;
    int upToRow = 0;
    // One pass counts the readable files, and upToRow counts those at or before the row. For
    // [folder, a.txt, b.zip, c.txt], row 3 gives "2/2" and row 2, an archive, gives "1/2".
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        if (entries[static_cast<std::size_t>(i)].IsFile() &&
            IsReadable(entries[static_cast<std::size_t>(i)])) {
            ++readable;
            if (i <= row) {
                ++upToRow;
            }
        }
    }
    const FileEntry& entry = entries[static_cast<std::size_t>(row)];
    texts.place = QStringLiteral("%1/%2").arg(upToRow).arg(readable);
    texts.name = entry.caption;
    if (!entry.IsDrive()) {
        // The size column's text is parsed as a number, and text that does not parse gives 0,
        // shown as "0B". A size of 1000 gives "1000B" and 2500 gives "2KB", with the kilobytes
        // rounded down.
        const qint64 size = entry.subItems[FileEntry::Size].trimmed().toLongLong();
        const QString sizeText =
            size < 1001 ? QStringLiteral("%1B").arg(size) : QStringLiteral("%1KB").arg(size / 1000);
        texts.sizeAndDate = sizeText + QLatin1Char(',') + entry.subItems[FileEntry::Date];
    }
    texts.typeName = entry.subItems[FileEntry::Type];
    return texts;
}

}  // namespace vellumar
