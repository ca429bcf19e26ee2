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

/// Classifies the book at `path`; `typeCode` is the file-type table's code for its name.
BookSource ClassifyBook(std::string_view path, std::string_view typeCode, bool clipboard);

/// The name the save dialog proposes: the book's path with the extension ".txt". A member of an
/// archive is proposed beside the archive under its own name, never under the archive path.
std::string ProposedSaveName(std::string_view path);

}  // namespace vellumar
