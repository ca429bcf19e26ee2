/*
 * Picks the icon for a list entry. Folders, archive folders and drives get the platform provider's
 * icon. Files get one by extension, found once and cached per lowercased extension.
 */
#include "browser/FileIcons.h"

#include <QMimeDatabase>

namespace vellumar {

QIcon FileIcons::IconFor(const FileEntry& entry) {
    switch (entry.icon) {
        case EntryIcon::Folder:
        case EntryIcon::ArchiveFolder:
            return provider_.icon(QAbstractFileIconProvider::Folder);
        case EntryIcon::Drive:
            return provider_.icon(QAbstractFileIconProvider::Drive);
        case EntryIcon::File:
            break;
    }
    return FileIcon(entry.caption);
}

QIcon FileIcons::FileIcon(const QString& fileName) {
    const auto dot = fileName.lastIndexOf(u'.');
    // The key keeps the dot and is lowercased, so "Book.TXT" and "a.txt" share ".txt"; a name
    // without a dot uses the empty key.
    const QString extension = dot < 0 ? QString() : fileName.mid(dot).toLower();
    auto found = byExtension_.constFind(extension);
    if (found != byExtension_.constEnd()) {
        return *found;
    }
    static const QMimeDatabase db;
    // The dummy base name "x" lets the MIME database match by extension alone, without reading any
    // file.
    const QMimeType type = db.mimeTypeForFile("x" + extension, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) {
        icon = QIcon::fromTheme(type.genericIconName());
    }
    if (icon.isNull()) {
        icon = provider_.icon(QAbstractFileIconProvider::File);
    }
    // The generic fallback is cached too, so each extension is resolved only once.
    byExtension_.insert(extension, icon);
    return icon;
}

}  // namespace vellumar
