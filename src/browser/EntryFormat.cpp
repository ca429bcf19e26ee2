/*
 * Formats the file list's dates, times, attributes and type names. One DateLayout, filled on first
 * use with the locale's date and time separators and a month/day/year order, drives both the Qt
 * patterns and the texts that FormatParts builds digit by digit, so ApplyDateFormat changes both
 * at once. Type names come from the MIME database by extension and are cached per lower-cased
 * extension. When the database has no entry, the name is the upper-cased extension followed by "
 * File".
 */
#include "browser/EntryFormat.h"

#include <QHash>
#include <QLocale>
#include <QMimeDatabase>
#include <array>
#include <ctime>

namespace vellumar {

namespace {

// The first separator character of a locale pattern; a space or none means the locale has no
// separator of its own, and `fallback` is used.
QChar SeparatorOf(const QString& pattern, QChar fallback) {
    // Letters, spaces and quotes belong to the pattern itself: dd.MM.yyyy gives '.', while a
    // pattern of only letters and spaces gives the fallback.
    for (const QChar c : pattern) {
        if (!c.isLetter() && !c.isSpace() && c != u'\'') {
            return c;
        }
    }
    return fallback;
}

// The date order and the locale's separators; the Qt patterns are derived from it, and the list
// formats its many date texts from it directly.
struct DateLayout {
    TDTFormat order = TDTFormat::dfMDY;
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
};

DateLayout& Layout() {
    // The separators are read from the locale once; only the order changes later.
    static DateLayout layout{TDTFormat::dfMDY,
                             SeparatorOf(QLocale().dateFormat(QLocale::ShortFormat), u'/'),
                             SeparatorOf(QLocale().timeFormat(QLocale::ShortFormat), u':')};
    return layout;
}

// These values index kPartPatterns and the values and digits arrays of FormatParts, so the order
// must stay day, month, year.
enum DatePart { kDay, kMonth, kYear };

// The parts of a date in the order `order` shows them; the pattern and the date texts share it.
std::array<DatePart, 3> PartsInOrder(TDTFormat order) {
    switch (order) {
        case TDTFormat::dfDMY:
            return {kDay, kMonth, kYear};
        case TDTFormat::dfYMD:
            return {kYear, kMonth, kDay};
        case TDTFormat::dfMDY:
            break;
    }
    return {kMonth, kDay, kYear};
}

QString DatePatternFor(const DateLayout& layout) {
    static constexpr const char* kPartPatterns[] = {"dd", "MM", "yyyy"};
    QString pattern;
    for (const DatePart part : PartsInOrder(layout.order)) {
        if (!pattern.isEmpty()) {
            pattern += layout.dateSeparator;
        }
        pattern += QLatin1String(kPartPatterns[part]);
    }
    return pattern;
}

QString TimePattern() {
    return "HH" + QString(Layout().timeSeparator) + "mm";
}

void AppendNumber(QString& text, int value, int digits) {
    char buffer[12];
    int length = 0;
    // Digits are produced lowest first, padded with zeros up to `digits`, then appended in
    // reverse: 7 with 2 digits gives 07, and a negative value prints as zeros.
    for (unsigned rest = static_cast<unsigned>(value < 0 ? 0 : value); rest > 0 || length < digits;
         rest /= 10) {
        buffer[length++] = static_cast<char>('0' + rest % 10);
    }
    while (length > 0) {
        text += QLatin1Char(buffer[--length]);
    }
}

// The date, and unless `dateOnly` a space and the time, of a broken-down local time.
QString FormatParts(const std::tm& parts, bool dateOnly) {
    const DateLayout& layout = Layout();
    QString text;
    text.reserve(16);
    // tm_mon counts from 0 and tm_year from 1900, so tm_mon 0 prints as 01.
    const int values[] = {parts.tm_mday, parts.tm_mon + 1, parts.tm_year + 1900};
    const int digits[] = {2, 2, 4};
    for (const DatePart part : PartsInOrder(layout.order)) {
        if (!text.isEmpty()) {
            text += layout.dateSeparator;
        }
        AppendNumber(text, values[part], digits[part]);
    }
    if (!dateOnly) {
        text += u' ';
        AppendNumber(text, parts.tm_hour, 2);
        text += layout.timeSeparator;
        AppendNumber(text, parts.tm_min, 2);
    }
    return text;
}

bool LocalParts(std::time_t time, std::tm& parts) {
    // localtime_r fills the caller's struct, so no shared static result is involved.
    return localtime_r(&time, &parts) != nullptr;
}

QString UnknownTypeName(const QString& fileName) {
    const auto dot = fileName.lastIndexOf(u'.');
    // A name with no dot, or one ending in a dot, has no extension and gets an empty name.
    if (dot < 0 || dot + 1 == fileName.size()) {
        return {};
    }
    return fileName.mid(dot + 1).toUpper() + " File";
}

QString MimeComment(const QString& fileName) {
    static const QMimeDatabase db;
    // MatchExtension judges by the name alone without reading the file, and the generic default
    // type counts as unknown.
    const QMimeType type = db.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    return type.isDefault() ? QString() : type.comment();
}

}  // namespace

QString ShortDatePattern() {
    return DatePatternFor(Layout());
}

void ApplyDateFormat(const std::set<TDTFormat>& formats) {
    if (formats.size() == 1) {
        // Only a set of exactly one order applies. The patterns and texts read Layout on every
        // call, so the change shows at once.
        Layout().order = *formats.begin();
    }
}

QString DateTimePattern() {
    return ShortDatePattern() + " " + TimePattern();
}

QString FormatDateTime(const QDateTime& time) {
    return time.isValid() ? FormatLocalTime(time.toSecsSinceEpoch()) : QString();
}

QString FormatLocalTime(std::time_t time) {
    std::tm parts{};
    return LocalParts(time, parts) ? FormatParts(parts, false) : QString();
}

QString FormatArchiveDateTime(const QDateTime& time) {
    return time.isValid() ? FormatArchiveTime(time.toSecsSinceEpoch()) : QString();
}

QString FormatArchiveTime(std::time_t time) {
    std::tm parts{};
    if (!LocalParts(time, parts)) {
        return {};
    }
    // An archive time of exactly midnight, seconds included, prints as the date only.
    return FormatParts(parts, parts.tm_hour == 0 && parts.tm_min == 0 && parts.tm_sec == 0);
}

QString ParentEntryDateText() {
    std::tm parts{};
    // The fields are set directly and no time conversion runs, so the text depends only on the
    // layout.
    parts.tm_year = 0;  // 1900
    parts.tm_mon = 0;
    parts.tm_mday = 1;
    parts.tm_hour = 1;
    return FormatParts(parts, false);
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
    // Names without a dot skip the cache and are looked up whole.
    if (dot < 0) {
        const QString comment = MimeComment(fileName);
        return comment.isEmpty() ? UnknownTypeName(fileName) : comment;
    }
    // Lower-cased so that README.TXT and a.txt share one entry; UnknownTypeName upper-cases ".txt"
    // back to "TXT File".
    const QString extension = fileName.mid(dot).toLower();
    auto found = byExtension.constFind(extension);
    if (found == byExtension.constEnd()) {
        // A placeholder base name before the extension makes the lookup depend on the extension
        // alone.
        QString comment = MimeComment("x" + extension);
        found =
            byExtension.insert(extension, comment.isEmpty() ? UnknownTypeName(extension) : comment);
    }
    return *found;
}

QString FolderTypeName() {
    // Computed once per process.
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
