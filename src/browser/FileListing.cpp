#include "browser/FileListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QStringList>
#include <cstring>

#include "browser/EntryFormat.h"
#include "platform/qt/PathText.h"

namespace vellumar {

namespace {

// What one enumeration of a folder learns of an entry; every pass of a listing reads from it,
// so a folder is read and each entry examined once however many pieces the mask has.
struct FoundEntry {
    QString name;        // the name's bytes, kept whole (PathText)
    QString caption;     // the name as people read it
    QString foldedName;  // for matching the mask's pieces without regard to letter case
    unsigned bits = 0;
    std::int64_t size = 0;
    std::time_t modified = 0;
    bool timeKnown = false;
};

unsigned DiskAttributes(const QString& name, bool statOk, const struct stat& info, bool writable) {
    unsigned bits = 0;
    if (statOk && S_ISDIR(info.st_mode)) {
        bits |= attr::kDirectory;
    } else if (!statOk || !S_ISREG(info.st_mode)) {
        bits |= attr::kSystem;  // devices, sockets, pipes, broken links
    }
    if (!writable) {
        bits |= attr::kReadOnly;
    }
    if (name.startsWith(u'.')) {
        bits |= attr::kHidden;
    }
    return bits;
}

std::vector<FoundEntry> ReadFolder(const QString& directory) {
    std::vector<FoundEntry> found;
    DIR* folder = ::opendir(PathBytes(directory).c_str());
    if (folder == nullptr) {
        return found;
    }
    const int fd = ::dirfd(folder);
    while (const dirent* item = ::readdir(folder)) {
        const char* raw = item->d_name;
        if (std::strcmp(raw, ".") == 0 || std::strcmp(raw, "..") == 0) {
            continue;
        }
        struct stat info {};
        const bool statOk = ::fstatat(fd, raw, &info, 0) == 0;
        const bool writable = ::faccessat(fd, raw, W_OK, 0) == 0;
        FoundEntry entry;
        entry.name = PathText(raw);
        entry.caption = DisplayName(raw);
        entry.foldedName = entry.caption.toCaseFolded();
        entry.bits = DiskAttributes(entry.name, statOk, info, writable);
        entry.size = statOk && S_ISREG(info.st_mode) ? static_cast<std::int64_t>(info.st_size) : 0;
        entry.modified = info.st_mtime;
        entry.timeKnown = statOk;
        found.push_back(std::move(entry));
    }
    ::closedir(folder);
    return found;
}

// "*" any run of characters, "?" any one character; both texts already case-folded.
bool WildcardMatch(QStringView pattern, QStringView name) {
    qsizetype p = 0;
    qsizetype n = 0;
    qsizetype starAt = -1;
    qsizetype resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt >= 0) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

// Listed when the entry belongs to the pass (folder or file) and every one of its read-only,
// hidden and system bits is allowed by the mask.
bool PassesFilter(unsigned bits, unsigned mask, bool folderPass) {
    constexpr unsigned kTested = attr::kReadOnly | attr::kHidden | attr::kSystem;
    const bool isDir = (bits & attr::kDirectory) != 0;
    return isDir == folderPass && (bits & kTested & ~mask) == 0;
}

FileEntry DiskEntry(const QString& directory, const FoundEntry& found) {
    FileEntry entry;
    entry.caption = found.caption;
    const bool isDir = (found.bits & attr::kDirectory) != 0;
    entry.icon = isDir ? EntryIcon::Folder : EntryIcon::File;
    entry.subItems[FileEntry::Size] = SizeText(found.size);
    entry.subItems[FileEntry::Type] = isDir ? FolderTypeName() : FileTypeName(found.caption);
    entry.subItems[FileEntry::Date] = found.timeKnown ? FormatLocalTime(found.modified) : QString();
    entry.subItems[FileEntry::Attributes] = AttributeLetters(found.bits);
    entry.subItems[FileEntry::FullPath] = directory + found.name;
    entry.subItems[FileEntry::Kind] = isDir ? kKindDir : kKindFile;
    return entry;
}

// A pattern piece ready for matching: "*.*" means every name, as it does in the mask's
// notation, also names without a dot. Nothing is returned for a piece that cannot be a name
// pattern.
QString NamePattern(const QString& piece) {
    const QString trimmed = piece.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(u'/')) {
        return {};
    }
    return trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed.toCaseFolded();
}

void AddMatches(const QString& directory, const std::vector<FoundEntry>& found,
                const QString& pattern, unsigned mask, bool folderPass,
                std::vector<FileEntry>& entries) {
    for (const FoundEntry& item : found) {
        if (PassesFilter(item.bits, mask, folderPass) && WildcardMatch(pattern, item.foldedName)) {
            entries.push_back(DiskEntry(directory, item));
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
    const QString folder = directory.endsWith(u'/') ? directory : directory + u'/';
    const std::vector<FoundEntry> found = ReadFolder(folder);
    std::vector<FileEntry> entries;
    entries.reserve(found.size() + 1);
    const unsigned mask = AttributeMask(options.fileType);
    if (options.showFolders) {
        entries.push_back(ParentEntry(folder, false));
        AddMatches(folder, found, QStringLiteral("*"), mask, true, entries);
    }
    // The "*.html" piece is matched like any other: here "*.htm" does not also match ".html"
    // names, so a.html is listed once without leaving that piece out.
    const QString patterns = options.zipEnabled ? "*.zip;*.rar;" + options.mask : options.mask;
    for (const QString& piece : patterns.split(u';')) {
        const QString pattern = NamePattern(piece);
        if (!pattern.isEmpty()) {
            AddMatches(folder, found, pattern, mask, false, entries);
        }
    }
    return entries;
}

}  // namespace vellumar
