#pragma once

#include <string>
#include <string_view>

namespace vellumar {

/// Where the text shown in the reading window came from, as far as saving it cares.
enum class BookSource {
    TextFile,       ///< a plain text file on disk: Save may write it back in place
    ConvertedFile,  ///< a document a converter plug-in turned into text (HTML, PDF, ...)
    ArchiveMember,  ///< a member of a ZIP or RAR archive
    Clipboard,      ///< the clipboard's text
};

/// Classifies the book at `path`; `typeCode` is the file-type table's code for its name. A name
/// the table has no row for is a text file: such a file is read only when its bytes are text
/// (`ReadingTypeCode`). A "|" makes an archive member only where an archive file ends before it.
BookSource ClassifyBook(std::string_view path, std::string_view typeCode, bool clipboard);

/// How the file at `path` (on disk, or an archive member) is read, given the file-type table's
/// code for its name: that code when the table has a row for the name; else "TXT" when the
/// file's first bytes are text (a README, a .log), so that it is read as a plain text book; else
/// empty, and it is not read.
std::string ReadingTypeCode(const std::string& path, std::string_view tableCode);

/// What the reader is told of a file that is not read because it holds no text.
std::string NotTextMessage(std::string_view path);

/// The name the save dialog proposes: the book's path with the extension ".txt". A member of an
/// archive is proposed beside the archive under its own name, never under the archive path.
std::string ProposedSaveName(std::string_view path);

}  // namespace vellumar
