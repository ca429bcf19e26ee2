#pragma once

#include <QString>
#include <array>

namespace vellumar {

/// What picture an entry shows; the list view turns it into an icon.
enum class EntryIcon { File, Folder, ArchiveFolder, Drive };

/// One line of the file list: the caption shown and six sub-items. Sub-items 0 to 3 fill the
/// visible columns; 4 (full path) and 5 (kind) are never shown but decide how an entry is
/// opened and sorted.
struct FileEntry {
    enum SubItem { Size = 0, Type = 1, Date = 2, Attributes = 3, FullPath = 4, Kind = 5 };

    QString caption;
    std::array<QString, 6> subItems;
    EntryIcon icon = EntryIcon::File;

    const QString& Path() const { return subItems[FullPath]; }
    const QString& KindText() const { return subItems[Kind]; }
    bool IsDir() const;
    bool IsDrive() const;
    bool IsFile() const;
};

inline const QString kKindDir = QStringLiteral("dir");
inline const QString kKindFile = QStringLiteral("file");
inline const QString kKindDrive = QStringLiteral("drv");

}  // namespace vellumar
