#include "browser/EntryFormat.h"

#include <QHash>
#include <QLocale>
#include <QMimeDatabase>

namespace vellumar {

namespace {

// The first separator character of a locale pattern; a space or none means the locale has no
// separator of its own, and `fallback` is used.
QChar SeparatorOf(const QString& pattern, QChar fallback) {
    for (const QChar c : pattern) {
        if (!c.isLetter() && !c.isSpace() && c != u'\'') {
            return c;
        }
    }
    return fallback;
}

QString DatePatternFor(TDTFormat order) {
    const QString sep = SeparatorOf(QLocale().dateFormat(QLocale::ShortFormat), u'/');
    switch (order) {
        case TDTFormat::dfDMY:
            return "dd" + sep + "MM" + sep + "yyyy";
        case TDTFormat::dfYMD:
            return "yyyy" + sep + "MM" + sep + "dd";
        case TDTFormat::dfMDY:
            break;
    }
    return "MM" + sep + "dd" + sep + "yyyy";
}

QString TimePattern() {
    const QString sep = SeparatorOf(QLocale().timeFormat(QLocale::ShortFormat), u':');
    return "HH" + sep + "mm";
}

QString& DatePattern() {
    static QString pattern = DatePatternFor(TDTFormat::dfMDY);
    return pattern;
}

QString UnknownTypeName(const QString& fileName) {
    const auto dot = fileName.lastIndexOf(u'.');
    if (dot < 0 || dot + 1 == fileName.size()) {
        return {};
    }
    return fileName.mid(dot + 1).toUpper() + " File";
}

QString MimeComment(const QString& fileName) {
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    return type.isDefault() ? QString() : type.comment();
}

}  // namespace

QString ShortDatePattern() {
    return DatePattern();
}

void ApplyDateFormat(const std::set<TDTFormat>& formats) {
    if (formats.size() == 1) {
        DatePattern() = DatePatternFor(*formats.begin());
    }
}

QString DateTimePattern() {
    return DatePattern() + " " + TimePattern();
}

QString FormatDateTime(const QDateTime& time) {
    if (!time.isValid()) {
        return {};
    }
    return time.toLocalTime().toString(DateTimePattern());
}

QString FormatArchiveDateTime(const QDateTime& time) {
    if (!time.isValid()) {
        return {};
    }
    if (time.time() == QTime(0, 0)) {
        return time.toString(DatePattern());
    }
    return time.toString(DateTimePattern());
}

QString ParentEntryDateText() {
    return QDateTime(QDate(1900, 1, 1), QTime(1, 0)).toString(DateTimePattern());
}

QString AttributeLetters(unsigned bits) {
    QString letters;
    if (bits & attr::kArchive) {
        letters += u'A';
    }
    if (bits & attr::kReadOnly) {
        letters += u'R';
    }
    if (bits & attr::kHidden) {
        letters += u'H';
    }
    if (bits & attr::kSystem) {
        letters += u'S';
    }
    return letters;
}

QString SizeText(std::int64_t bytes) {
    return QString::number(bytes);
}

QString FileTypeName(const QString& fileName) {
    // Looked up once per extension: a folder of thousands of books has only a few of them.
    static QHash<QString, QString> byExtension;
    const auto dot = fileName.lastIndexOf(u'.');
    if (dot < 0) {
        const QString comment = MimeComment(fileName);
        return comment.isEmpty() ? UnknownTypeName(fileName) : comment;
    }
    const QString extension = fileName.mid(dot).toLower();
    auto found = byExtension.constFind(extension);
    if (found == byExtension.constEnd()) {
        QString comment = MimeComment("x" + extension);
        found =
            byExtension.insert(extension, comment.isEmpty() ? UnknownTypeName(extension) : comment);
    }
    return *found;
}

QString FolderTypeName() {
    static const QString name = [] {
        const QString comment = QMimeDatabase().mimeTypeForName("inode/directory").comment();
        return comment.isEmpty() ? QStringLiteral("Folder") : comment;
    }();
    return name;
}

QString ArchiveFolderTypeName() {
    return QStringLiteral("Compress Folder");
}

}  // namespace vellumar
