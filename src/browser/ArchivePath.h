#pragma once

#include <string>
#include <string_view>

namespace vellumar {

// Paths the file list deals in, as UTF-8 text:
//   - the drive list, "Drives" in any letter case;
//   - a folder on disk, kept with a trailing "/" once it is the current folder;
//   - an archive path: archive file + "|" + folder inside the archive ("" or ending in "/")
//     + member name, e.g. "/books/a.zip|sub/x.txt". Inside archives folders use "/" as well.
// A "|" separates an archive from its inside only where the text before it names a .zip or .rar
// file that exists: a file on disk may itself be named "a|b.txt". The delimiters are "/" and
// that "|"; ASCII bytes never occur inside a UTF-8 sequence, so splitting byte-wise is safe.
// Which reader an archive path needs is told by ArchiveKindOf (ArchiveBrowser.h).

/// The caption of the drive list pseudo-folder.
inline constexpr std::string_view kDriveList = "Drives";

/// True for "Drives" in any letter case.
bool IsDriveList(std::string_view path);
/// Where the "|" after the archive file is: the first "|" whose text before it names an existing
/// .zip or .rar file; npos for a path on disk.
std::size_t ArchiveBar(std::string_view path);
/// True when the path points into an archive (ArchiveBar finds its "|").
bool IsArchivePath(std::string_view path);
/// The text up to and including the last "/" (or the archive's "|"); empty when there is none.
std::string ParentPart(std::string_view path);
/// The text after the last "/" (or the archive's "|").
std::string NamePart(std::string_view path);
/// For an archive path the folder inside the archive, with its trailing "/" ("sub/" for
/// "a.zip|sub/x.txt"); empty at the archive's top level or for a path without "|".
std::string InnerFolder(std::string_view path);
/// The archive file of an archive path; empty for a path on disk.
std::string ArchivePart(std::string_view path);
/// The text after the archive's "|"; empty for a path on disk.
std::string InsideArchive(std::string_view path);
/// Appends "/" unless the text already ends in "/" or "|".
std::string WithTrailingSlash(std::string_view path);
/// folder + "/" + name, the "/" only when the folder does not already end in "/" or "|".
std::string JoinPath(std::string_view folder, std::string_view name);
/// The extension of the name part from its last ".", dot included ("" when there is none).
std::string ExtensionOf(std::string_view path);
/// ASCII upper-casing; bytes of other characters are kept as they are.
std::string UpperAscii(std::string_view text);

}  // namespace vellumar
