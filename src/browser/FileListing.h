#pragma once

#include <QString>
#include <set>
#include <vector>

#include "browser/FileEntry.h"

namespace vellumar {

/// Attribute classes the list shows. On this platform a name beginning with "." is hidden, an
/// entry the user may not write is read-only, and anything that is neither a regular file nor
/// a folder (device, socket, pipe, broken link) counts as a system entry.
enum class TFileAttr { ftReadOnly, ftHidden, ftSystem, ftArchive, ftNormal };

/// What decides which entries of a folder are listed.
struct ListingOptions {
    QString mask = QStringLiteral("*.*");
    std::set<TFileAttr> fileType = {TFileAttr::ftReadOnly, TFileAttr::ftHidden, TFileAttr::ftSystem,
                                    TFileAttr::ftArchive};
    bool showFolders = true;
    bool zipEnabled = false;
};

/// The attribute bits `fileType` allows (read-only 0x01, hidden 0x02, system 0x04, archive
/// 0x20, normal 0x80).
unsigned AttributeMask(const std::set<TFileAttr>& fileType);

/// The entries of a folder on disk (`directory` ends in "/"): when `showFolders`, the ".." entry
/// and the sub-folders; then the files of each piece of the mask, with "*.zip;*.rar;" in front
/// of it when `zipEnabled`. A file matched by two pieces is listed twice.
std::vector<FileEntry> ListFolder(const QString& directory, const ListingOptions& options);

/// The ".." entry of a folder on disk or inside an archive.
FileEntry ParentEntry(const QString& directory, bool insideArchive);

}  // namespace vellumar
