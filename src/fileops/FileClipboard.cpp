#include "fileops/FileClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <optional>

#include "platform/qt/PathText.h"

namespace vellumar {
namespace {

const QString kGnomeFormat = QStringLiteral("x-special/gnome-copied-files");
const QString kKdeCutFormat = QStringLiteral("application/x-kde-cutselection");
// File managers of GNOME 3.30 to 43 put their file lists into plain text under this first line.
const QByteArray kNautilusTextMarker = "x-special/nautilus-clipboard";

// File URLs carry the path's bytes percent-encoded, so a name that is not UTF-8 (an old GBK
// book) crosses the clipboard unchanged both ways.
QUrl UrlOf(const std::string& path) {
    return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"));
}

std::string PathOf(const QUrl& url) {
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

/// A line without surrounding blanks and the NUL some writers end their text with.
QByteArray CleanLine(QByteArray line) {
    line.removeIf([](char c) { return c == '\0'; });
    return line.trimmed();
}

/// The lines of a GNOME file list: the effect ("copy" or "cut") first, then one URL a line.
/// True when the effect is a cut; the URLs are added to `urls` when it has none yet.
bool ReadGnomeLines(const QList<QByteArray>& lines, QList<QUrl>& urls) {
    const bool cut = !lines.isEmpty() && CleanLine(lines.first()) == "cut";
    if (urls.isEmpty()) {
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (const QByteArray line = CleanLine(lines[i]); !line.isEmpty()) {
                urls.append(QUrl::fromEncoded(line));
            }
        }
    }
    return cut;
}

/// The lines after the marker when `data`'s plain text is the older GNOME file list.
std::optional<QList<QByteArray>> NautilusTextLines(const QMimeData& data) {
    if (!data.hasText()) {
        return std::nullopt;
    }
    QList<QByteArray> lines = data.text().toUtf8().split('\n');
    if (lines.isEmpty() || CleanLine(lines.first()) != kNautilusTextMarker) {
        return std::nullopt;
    }
    lines.removeFirst();
    return lines;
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
    bool cut = false;
    if (data.hasFormat(kGnomeFormat)) {
        cut = ReadGnomeLines(data.data(kGnomeFormat).split('\n'), urls);
    } else if (const std::optional<QList<QByteArray>> lines = NautilusTextLines(data)) {
        cut = ReadGnomeLines(*lines, urls);
    } else if (data.hasFormat(kKdeCutFormat)) {
        cut = data.data(kKdeCutFormat).startsWith('1');
    }
    files.effect = cut ? ClipEffect::Cut : ClipEffect::Copy;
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
