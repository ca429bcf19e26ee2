#include "fileops/FileClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include "platform/qt/PathText.h"

namespace vellumar {
namespace {

const QString kGnomeFormat = QStringLiteral("x-special/gnome-copied-files");
const QString kKdeCutFormat = QStringLiteral("application/x-kde-cutselection");

// File URLs carry the path's bytes percent-encoded, so a name that is not UTF-8 (an old GBK
// book) crosses the clipboard unchanged both ways.
QUrl UrlOf(const std::string& path) {
    return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"));
}

std::string PathOf(const QUrl& url) {
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

}  // namespace

std::unique_ptr<QMimeData> MakeFileClipData(const ClipFileList& files) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    QByteArray gnome = files.effect == ClipEffect::Cut ? "cut" : "copy";
    QString text;
    for (const std::string& path : files.paths) {
        const QUrl url = UrlOf(path);
        urls.append(url);
        gnome += '\n';
        gnome += url.toEncoded();
        if (!text.isEmpty()) {
            text += QLatin1Char('\n');
        }
        text += DisplayName(path);
    }
    data->setUrls(urls);
    data->setData(kGnomeFormat, gnome);
    data->setData(kKdeCutFormat, files.effect == ClipEffect::Cut ? "1" : "0");
    data->setText(text);
    return data;
}

ClipFileList ReadFileClipData(const QMimeData& data) {
    ClipFileList files;
    QList<QUrl> urls = data.urls();
    if (data.hasFormat(kGnomeFormat)) {
        const QList<QByteArray> lines = data.data(kGnomeFormat).split('\n');
        if (!lines.isEmpty() && lines.first().trimmed() == "cut") {
            files.effect = ClipEffect::Cut;
        }
        if (urls.isEmpty()) {
            for (qsizetype i = 1; i < lines.size(); ++i) {
                if (!lines[i].trimmed().isEmpty()) {
                    urls.append(QUrl::fromEncoded(lines[i].trimmed()));
                }
            }
        }
    } else if (data.hasFormat(kKdeCutFormat) && data.data(kKdeCutFormat).startsWith('1')) {
        files.effect = ClipEffect::Cut;
    }
    for (const QUrl& url : urls) {
        if (url.isLocalFile() && url.host().isEmpty()) {
            files.paths.push_back(PathOf(url));
        }
    }
    return files;
}

void PutFilesOnClipboard(const ClipFileList& files) {
    QGuiApplication::clipboard()->setMimeData(MakeFileClipData(files).release());
}

ClipFileList FilesOnClipboard() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr ? ReadFileClipData(*data) : ClipFileList{};
}

void ClearClipboard() {
    QGuiApplication::clipboard()->clear();
}

}  // namespace vellumar
