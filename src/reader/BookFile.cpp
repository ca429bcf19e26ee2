/*
 * Reads a book file into lines or into a caption and text explaining why it failed, and finds the
 * shipped sample book. ReadBookFile checks existence and kind before reading the bytes, so each
 * failure has its own message.
 */
#include "reader/BookFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "book/BookLines.h"
#include "platform/AtomicFile.h"
#include "platform/InstallLayout.h"

namespace vellumar {
namespace {

const char kSampleBook[] = "sample/poems.txt";

BookFile Failure(const char* caption, const QString& text) {
    BookFile file;
    file.errorCaption = caption;
    file.errorText = text.toStdString();
    return file;
}

}  // namespace

BookFile ReadBookFile(const QString& path) {
    QFileInfo info(path);
    // A missing file is reported under "Information" and other failures under "Error";
    // OpenFirstWindow picks the icon from this caption.
    if (!info.exists()) {
        return Failure("Information", QStringLiteral("File %1 not found!").arg(path));
    }
    if (info.isDir()) {
        return Failure("Error", QStringLiteral("%1 is a folder, not a book file.").arg(path));
    }
    // encodeName turns the path into the local 8-bit file-name bytes that ReadWholeFile takes.
    std::optional<std::string> bytes = ReadWholeFile(QFile::encodeName(path).toStdString());
    if (!bytes) {
        return Failure("Error", QStringLiteral("Cannot read the file %1.").arg(path));
    }
    BookFile file;
    file.lines = SplitTextLines(*bytes);
    return file;
}

QString SampleBookPath() {
    std::string shipped = RunningInstallLayout().FindDataFile(kSampleBook);
    if (!shipped.empty()) {
        return QFile::decodeName(shipped.c_str());
    }
    // Falls back to the source tree's data folder; when that file is missing too the result is
    // empty.
    QString inSources = QDir(QStringLiteral(VELLUMAR_SOURCE_DIR "/data")).filePath(kSampleBook);
    return QFileInfo(inSources).isFile() ? inSources : QString();
}

}  // namespace vellumar
