#include "reader/BookFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "book/BookLines.h"
#include "platform/AtomicFile.h"
#include "platform/qt/PathText.h"

namespace vellumar {
namespace {

const char kSampleBook[] = "data/sample/poems.txt";

BookFile Failure(const char* caption, const QString& text) {
    BookFile file;
    file.errorCaption = caption;
    file.errorText = text.toStdString();
    return file;
}

}  // namespace

BookFile ReadBookFile(const QString& path) {
    // The path keeps the bytes of names that are not UTF-8 (PathText); messages show them read.
    const std::string bytes = PathBytes(path);
    const QString shown = DisplayName(bytes);
    std::error_code error;
    const auto status = std::filesystem::status(bytes, error);
    if (!std::filesystem::exists(status)) {
        return Failure("Information", QStringLiteral("File %1 not found!").arg(shown));
    }
    if (std::filesystem::is_directory(status)) {
        return Failure("Error", QStringLiteral("%1 is a folder, not a book file.").arg(shown));
    }
    std::optional<std::string> content = ReadWholeFile(bytes);
    if (!content) {
        return Failure("Error", QStringLiteral("Cannot read the file %1.").arg(shown));
    }
    BookFile file;
    file.lines = SplitTextLines(*content);
    return file;
}

QString SampleBookPath() {
    const QStringList candidates = {
        QDir(QCoreApplication::applicationDirPath()).filePath(kSampleBook),
        QDir(QStringLiteral(VELLUMAR_SOURCE_DIR)).filePath(kSampleBook),
    };
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isFile()) {
            return candidate;
        }
    }
    return {};
}

}  // namespace vellumar
