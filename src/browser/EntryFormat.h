#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <ctime>
#include <set>

namespace vellumar {

/// Date orders the file list can show.
enum class TDTFormat { dfMDY, dfDMY, dfYMD };

/// Attribute bits of an entry, as archives store them; disk entries are mapped onto them.
namespace attr {
inline constexpr unsigned kReadOnly = 0x01;
inline constexpr unsigned kHidden = 0x02;
inline constexpr unsigned kSystem = 0x04;
inline constexpr unsigned kDirectory = 0x10;
inline constexpr unsigned kArchive = 0x20;
}  // namespace attr

/// The process-wide date pattern of the list's date texts (Qt pattern syntax). The file list
/// owns it: it starts as month/day/year and changes only through `ApplyDateFormat`.
QString ShortDatePattern();
/// Sets month/day/year, day/month/year or year/month/day when `formats` holds exactly one
/// order; any other set leaves the pattern as it is.
void ApplyDateFormat(const std::set<TDTFormat>& formats);
/// The full pattern of a date text: date, a space, hours and minutes.
QString DateTimePattern();

/// A last-write time as the list shows it, in local time; empty for an invalid time.
QString FormatDateTime(const QDateTime& time);
QString FormatLocalTime(std::time_t time);
/// An archive member's time: as `FormatDateTime`, the time left out when it is exactly midnight.
QString FormatArchiveDateTime(const QDateTime& time);
QString FormatArchiveTime(std::time_t time);
/// The date text of the ".." entry: 1 January 1900, 01:00.
QString ParentEntryDateText();

/// "A", "R", "H", "S" for the archive, read-only, hidden and system bits, in that order.
QString AttributeLetters(unsigned bits);
/// A byte count in plain decimal digits.
QString SizeText(std::int64_t bytes);

/// The type name of a file judged by its name alone; when the name's type is unknown, the
/// upper-cased extension and " File" ("TXT File"), or empty when there is no extension.
QString FileTypeName(const QString& fileName);
/// The type name of a folder on disk.
QString FolderTypeName();
/// The type name of a folder inside an archive.
QString ArchiveFolderTypeName();

}  // namespace vellumar
