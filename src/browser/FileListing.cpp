#include "browser/FileListing.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "browser/EntryFormat.h"

namespace vellumar {

namespace {

unsigned DiskAttributes(const QFileInfo& info) {
    unsigned bits = 0;
    if (info.isDir()) {
        bits |= attr::kDirectory;
    } else if (!info.isFile()) {
        bits |= attr::kSystem;
    }
    if (!info.isWritable()) {
        bits |= attr::kReadOnly;
    }
    if (info.fileName().startsWith(u'.')) {
        bits |= attr::kHidden;
    }
    return bits;
}

// Listed when the entry belongs to the pass (folder or file) and every one of its read-only,
// hidden and system bits is allowed by the mask.
bool PassesFilter(unsigned bits, unsigned mask, bool folderPass) {
    constexpr unsigned kTested = attr::kReadOnly | attr::kHidden | attr::kSystem;
    const bool isDir = (bits & attr::kDirectory) != 0;
    return isDir == folderPass && (bits & kTested & ~mask) == 0;
}

FileEntry DiskEntry(const QFileInfo& info, unsigned bits) {
    FileEntry entry;
    entry.caption = info.fileName();
    const bool isDir = (bits & attr::kDirectory) != 0;
    entry.icon = isDir ? EntryIcon::Folder : EntryIcon::File;
    entry.subItems[FileEntry::Size] = SizeText(isDir ? 0 : info.size());
    entry.subItems[FileEntry::Type] = isDir ? FolderTypeName() : FileTypeName(info.fileName());
    entry.subItems[FileEntry::Date] = FormatDateTime(info.lastModified());
    entry.subItems[FileEntry::Attributes] = AttributeLetters(bits);
    entry.subItems[FileEntry::FullPath] = info.filePath();
    entry.subItems[FileEntry::Kind] = isDir ? kKindDir : kKindFile;
    return entry;
}

// A pattern piece as this platform's matcher wants it: "*.*" means every name here as it
// does in the mask's notation, also names without a dot. Nothing is returned for a piece that
// cannot be a name pattern.
QString NamePattern(const QString& piece) {
    const QString trimmed = piece.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(u'/')) {
        return {};
    }
    return trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed;
}

void AddMatches(const QDir& dir, const QString& pattern, unsigned mask, bool folderPass,
                std::vector<FileEntry>& entries) {
    const QDir::Filters filters = (folderPass ? QDir::Dirs : QDir::Files) | QDir::Hidden |
                                  QDir::System | QDir::NoDotAndDotDot;
    const QFileInfoList found = dir.entryInfoList({pattern}, filters, QDir::NoSort);
    for (const QFileInfo& info : found) {
        const unsigned bits = DiskAttributes(info);
        if (PassesFilter(bits, mask, folderPass)) {
            entries.push_back(DiskEntry(info, bits));
        }
    }
}

}  // namespace

unsigned AttributeMask(const std::set<TFileAttr>& fileType) {
    unsigned mask = 0;
    for (const TFileAttr a : fileType) {
        switch (a) {
            case TFileAttr::ftReadOnly:
                mask |= attr::kReadOnly;
                break;
            case TFileAttr::ftHidden:
                mask |= attr::kHidden;
                break;
            case TFileAttr::ftSystem:
                mask |= attr::kSystem;
                break;
            case TFileAttr::ftArchive:
                mask |= attr::kArchive;
                break;
            case TFileAttr::ftNormal:
                mask |= 0x80;
                break;
        }
    }
    return mask;
}

FileEntry ParentEntry(const QString& directory, bool insideArchive) {
    FileEntry entry;
    entry.caption = QStringLiteral("..");
    entry.icon = insideArchive ? EntryIcon::ArchiveFolder : EntryIcon::Folder;
    entry.subItems[FileEntry::Size] = QStringLiteral("0");
    entry.subItems[FileEntry::Type] = insideArchive ? ArchiveFolderTypeName() : FolderTypeName();
    entry.subItems[FileEntry::Date] = ParentEntryDateText();
    entry.subItems[FileEntry::FullPath] = directory + "..";
    entry.subItems[FileEntry::Kind] = kKindDir;
    return entry;
}

std::vector<FileEntry> ListFolder(const QString& directory, const ListingOptions& options) {
    std::vector<FileEntry> entries;
    const QDir dir(directory);
    const unsigned mask = AttributeMask(options.fileType);
    if (options.showFolders) {
        entries.push_back(ParentEntry(directory, false));
        AddMatches(dir, QStringLiteral("*"), mask, true, entries);
    }
    // The "*.html" piece is matched like any other: here "*.htm" does not also match ".html"
    // names, so a.html is listed once without leaving that piece out.
    const QString patterns = options.zipEnabled ? "*.zip;*.rar;" + options.mask : options.mask;
    for (const QString& piece : patterns.split(u';')) {
        const QString pattern = NamePattern(piece);
        if (!pattern.isEmpty()) {
            AddMatches(dir, pattern, mask, false, entries);
        }
    }
    return entries;
}

}  // namespace vellumar
