/*
 * Orders file-list entries by a chosen column. KeyOf reads once per entry only what that column
 * compares: a locale collation key of the upper-cased caption, a size, a parsed time or the raw
 * column text. CompareKeys applies the folder-first and ".."-first rules before comparing those
 * keys. SortEntries builds all keys up front and stable-sorts indices, while CompareEntries builds
 * two keys per call. The last two functions add and strip the direction marker of a column
 * caption.
 */
#include "browser/FileSort.h"

#include <QCollator>
#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "browser/EntryFormat.h"

namespace vellumar {

namespace {

// What the comparison reads of an entry, worked out once per entry so that sorting a large
// folder does not upper-case, collate or parse the same text over and over.
struct SortKey {
    bool isDir = false;
    bool isDrive = false;
    bool isParent = false;
    // Filled only in the name column or for a drive; it is empty otherwise, which CompareKeys
    // treats as equal.
    std::optional<QCollatorSortKey> name;
    qint64 size = 0;
    QDateTime time;
    QString text;
};

QDateTime ParseDateText(const QString& text) {
    QDateTime time = QDateTime::fromString(text, DateTimePattern());
    if (!time.isValid()) {
        // Archive members stamped exactly at midnight carry the date alone.
        time = QDateTime(QDate::fromString(text, ShortDatePattern()), QTime(0, 0));
    }
    return time;
}

SortKey KeyOf(const FileEntry& entry, int column, const QCollator& collator) {
    SortKey key;
    key.isDir = entry.IsDir();
    key.isDrive = entry.IsDrive();
    key.isParent = entry.caption == QLatin1String("..");
    if (column == 0 || key.isDrive) {
        key.name = collator.sortKey(entry.caption.toUpper());
    } else if (column == 1) {
        // A size text that is not a number reads as 0.
        key.size = entry.subItems[FileEntry::Size].trimmed().toLongLong();
    } else if (column == 3) {
        key.time = ParseDateText(entry.subItems[FileEntry::Date]);
    } else if (column >= 2 && column <= 6) {
        // Columns 2, 4, 5 and 6 compare the raw text of sub-item column-1. A column past 6 leaves
        // every key empty, so all entries compare equal and keep their order.
        key.text = entry.subItems[column - 1];
    }
    return key;
}

int Sign(qint64 value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Times are compared in units of 1/100000 day, as the list always has.
int CompareTimes(const QDateTime& a, const QDateTime& b) {
    if (!a.isValid() || !b.isValid()) {
        // An unreadable time sorts before a readable one: valid minus invalid gives 1, which puts
        // a after b.
        return Sign(static_cast<int>(a.isValid()) - static_cast<int>(b.isValid()));
    }
    const double days = static_cast<double>(b.msecsTo(a)) / 86400000.0;
    // One unit is 0.864 s, so times within about 0.43 s of each other compare equal: 0.3 s is 0.35
    // units, which rounds to 0.
    return Sign(std::llround(days * 100000.0));
}

int CompareKeys(const SortKey& a, const SortKey& b, int column) {
    if (a.isDir != b.isDir) {
        // Folders lead, whatever the column.
        return a.isDir ? -1 : 1;
    }
    // A drive row sorts by name in every column; only the first key's drive flag is looked at.
    if (column == 0 || a.isDrive) {
        if (a.isParent != b.isParent) {
            return a.isParent ? -1 : 1;
        }
        if (!a.name || !b.name) {
            return 0;
        }
        return Sign(a.name->compare(*b.name));
    }
    if (column == 1) {
        return Sign(a.size - b.size);
    }
    if (column == 3) {
        return CompareTimes(a.time, b.time);
    }
    return Sign(a.text.compare(b.text, Qt::CaseInsensitive));
}

}  // namespace

int CompareEntries(const FileEntry& a, const FileEntry& b, int column) {
    const QCollator collator;
    return CompareKeys(KeyOf(a, column, collator), KeyOf(b, column, collator), column);
}

void SortEntries(std::vector<FileEntry>& entries, int column, bool descending) {
    const QCollator collator;
    std::vector<SortKey> keys;
    keys.reserve(entries.size());
    for (const FileEntry& entry : entries) {
        keys.push_back(KeyOf(entry, column, collator));
    }
    const int direction = descending ? -1 : 1;
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        // Multiplying by the direction reverses the folder-first and ".."-first rules too. Ties
        // stay false both ways, so equal entries keep their order.
        return direction * CompareKeys(keys[x], keys[y], column) < 0;
    });
    std::vector<FileEntry> sorted;
    sorted.reserve(entries.size());
    for (const std::size_t index : order) {
        // Entries are moved, not copied, into the new order, and the original vector is replaced
        // whole.
        sorted.push_back(std::move(entries[index]));
    }
    entries = std::move(sorted);
}

QString WithoutSortMarker(const QString& caption) {
    // Any caption whose third character from the end is a space loses its last three characters:
    // "Name <<" becomes "Name".
    if (caption.size() >= 3 && caption[caption.size() - 3] == u' ') {
        return caption.left(caption.size() - 3);
    }
    return caption;
}

QString WithSortMarker(const QString& caption, bool descending) {
    return WithoutSortMarker(caption) + (descending ? " >>" : " <<");
}

}  // namespace vellumar
