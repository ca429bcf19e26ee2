#pragma once

#include <QFileIconProvider>
#include <QHash>
#include <QIcon>

#include "browser/FileEntry.h"

namespace vellumar {

/// Icons of list entries: folders and drives from the platform's icon provider, files by their
/// type as the name's extension tells it, without touching the file. Looked up once per
/// extension.
class FileIcons {
public:
    QIcon IconFor(const FileEntry& entry);

private:
    QIcon FileIcon(const QString& fileName);

    QFileIconProvider provider_;
    QHash<QString, QIcon> byExtension_;
};

}  // namespace vellumar
