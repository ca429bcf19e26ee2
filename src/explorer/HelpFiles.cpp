/*
 * Finds help pages and documents by trying two folders in order: "help" beside the executable,
 * then "../share/vellumar/help" relative to it. The first folder is also the one named when no
 * copy is found.
 */
#include "explorer/HelpFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace vellumar {
namespace {

QStringList HelpFolders() {
    const QDir exe(QCoreApplication::applicationDirPath());
    return {exe.filePath(QStringLiteral("help")),
            exe.filePath(QStringLiteral("../share/vellumar/help"))};
}

}  // namespace

QString HelpFiles::Find(const char* name) {
    for (const QString& folder : HelpFolders()) {
        const QFileInfo file(QDir(folder).filePath(QString::fromLatin1(name)));
        if (file.isFile()) {
            // cleanPath removes the ".." of the second folder from the path that is returned.
            return QDir::cleanPath(file.absoluteFilePath());
        }
    }
    return {};
}

QString HelpFiles::Expected(const char* name) {
    return QDir(HelpFolders().front()).filePath(QString::fromLatin1(name));
}

}  // namespace vellumar
