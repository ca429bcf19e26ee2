#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vellumar {

/// Type code of files read as plain text.
inline constexpr std::string_view kTextTypeCode = "TXT";
/// Type code of files read through the HTML converter plug-in.
inline constexpr std::string_view kHtmlTypeCode = "HTM";
/// Type code of EPUB books, read through the EPUB converter plug-in.
inline constexpr std::string_view kEpubTypeCode = "EPU";

/// One row of the file-type table. A valid cell holding "0" means not valid; anything else, the
/// empty text included, means valid.
struct FileTypeRow {
    std::string valid;
    /// Without a dot, as the user typed it.
    std::string extension;
    /// Its first three characters are the type code.
    std::string memo;

    bool IsValid() const { return valid != "0"; }
    bool operator==(const FileTypeRow&) const = default;
};

/// Why an edit of the table was refused.
enum class FileTypeEdit {
    Done,
    EmptyExtension,
    DuplicateExtension,
    /// The extension or memo holds ";" or "|", which separate the stored and filter forms.
    Separator,
    /// The built-in rows cannot be deleted, and the text row cannot be toggled.
    BuiltInRow,
    NoSuchRow,
};

/// The extensions the program lists and reads as books, each with the memo that names how it is
/// read. Rows are indexed from 0: row 0 is "txt" (always valid), rows 1 and 2 are "htm" and
/// "html", user rows follow.
///
/// Stored in two settings: `filemask` holds the user rows as "extension;memo;" pairs and
/// `filetypeused` one "1" or "0" per row from the "htm" row on.
class FileTypeTable {
public:
    static constexpr std::string_view kTextMemo = "TXT - Text File";
    static constexpr std::string_view kHtmlMemo = "HTM - Html File";
    /// Rows that cannot be deleted.
    static constexpr std::size_t kBuiltInRows = 3;
    /// The `filemask` setting before the user edits the table: one ordinary row for EPUB books,
    /// so that they are listed and read from the start and can still be removed like any row.
    static constexpr std::string_view kDefaultStoredMask = "epub;EPUB - EPUB Book;";

    /// The three built-in rows.
    FileTypeTable();
    /// The table that settings without a `filemask` of their own describe.
    static FileTypeTable Defaults();

    /// Replaces the table by the built-in rows plus what the stored settings describe.
    void Fill(std::string_view filemask, std::string_view filetypeused);
    /// The `filemask` setting for the current rows.
    std::string StoredMask() const;
    /// The `filetypeused` setting for the current rows.
    std::string StoredUsed() const;

    const std::vector<FileTypeRow>& Rows() const { return rows_; }

    /// ";*.ext" for every valid row from the "htm" row on.
    const std::string& AssociationMask() const { return mask_; }
    /// "memo(*.ext)|*.ext|" for every valid row from the "htm" row on.
    const std::string& AssociationFilter() const { return filter_; }
    /// The mask of the explorer's list: "*.txt" followed by the association mask.
    std::string ListMask() const;

    /// The type code of a file name: the first three characters of the memo of the first row,
    /// valid or not, whose extension matches the name's; empty when none does.
    std::string FileKind(std::string_view fileName) const;

    /// Appends a valid row; a leading dot and surrounding blanks of the extension are dropped.
    FileTypeEdit Add(std::string_view extension, std::string_view memo);
    FileTypeEdit Delete(std::size_t row);
    /// "0" becomes "1", anything else "0".
    FileTypeEdit Toggle(std::size_t row);

private:
    void Rebuild();

    std::vector<FileTypeRow> rows_;
    std::string mask_;
    std::string filter_;
};

}  // namespace vellumar
