/*
 * FileTypeTable keeps three built-in rows followed by the user's rows. Fill reads the two stored
 * settings into rows, and StoredMask and StoredUsed write them back in the same layout. Every
 * change (Fill, Add, Delete, Toggle) ends in Rebuild, which recomputes the association mask and
 * filter from the valid rows from index 1 on. FileKind matches a file name's extension against
 * every row without regard to ASCII case.
 */
#include "options/FileTypes.h"

#include "platform/CodePage.h"

namespace vellumar {
namespace {

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

/// The extension of a name, from its last "." on, looking only at the last component of a path
/// or an archive member path.
std::string_view ExtensionOf(std::string_view fileName) {
    // Both "/" and "|" end a component. For example "books.zip|ch1.TXT" gives ".TXT", while
    // "dir.d/readme" gives an empty view because only "readme" is searched for a dot.
    std::size_t nameStart = fileName.find_last_of("/|");
    std::string_view name =
        nameStart == std::string_view::npos ? fileName : fileName.substr(nameStart + 1);
    std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

/// The first `count` characters, a double-byte character counting as one.
std::string FirstChars(std::string_view text, std::size_t count) {
    const CodePage& page = CodePage::Running();
    std::size_t end = 0;
    // Each step advances by the length of one character in the running code page, so a double-byte
    // character counts once.
    for (std::size_t n = 0; n < count && end < text.size(); ++n) {
        end += page.CharLength(text, end);
    }
    return std::string(text.substr(0, end));
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

/// Cuts the text before the first ";" off `rest`, dropping the ";" too.
std::string TakePiece(std::string_view& rest) {
    std::size_t semicolon = rest.find(';');
    std::string piece(rest.substr(0, semicolon));
    // The caller must make sure rest holds a ";". Both callers check first.
    rest.remove_prefix(semicolon + 1);
    return piece;
}

}  // namespace

FileTypeTable::FileTypeTable() {
    Fill({}, {});
}

FileTypeTable FileTypeTable::Defaults() {
    FileTypeTable table;
    table.Fill(kDefaultStoredMask, {});
    return table;
}

void FileTypeTable::Fill(std::string_view filemask, std::string_view filetypeused) {
    // Every Fill starts again from the three built-in rows. Their empty valid cell counts as
    // valid.
    rows_ = {
        {"", "txt", std::string(kTextMemo)},
        {"", "htm", std::string(kHtmlMemo)},
        {"", "html", std::string(kHtmlMemo)},
    };
    // A trailing piece without ";" is dropped, and a row whose memo piece is missing keeps an
    // empty memo.
    std::string_view rest = filemask;
    // Trace of "epub;EPUB - EPUB Book;doc;": the loop yields the row epub with its memo, then the
    // row doc with an empty memo. A trailing "abc" with no ";" yields nothing.
    while (rest.find(';') != std::string_view::npos) {
        FileTypeRow row;
        row.extension = TakePiece(rest);
        if (rest.find(';') != std::string_view::npos) {
            row.memo = TakePiece(rest);
        }
        rows_.push_back(std::move(row));
    }
    // Character i goes to row i + 1, so the first character belongs to the htm row. "10" makes htm
    // valid and html not. Extra characters are ignored, and rows without a character keep an
    // empty, valid cell.
    for (std::size_t i = 0; i < filetypeused.size() && i + 1 < rows_.size(); ++i) {
        rows_[i + 1].valid = std::string(1, filetypeused[i]);
    }
    Rebuild();
}

std::string FileTypeTable::StoredMask() const {
    std::string stored;
    // Only user rows are stored, since Fill recreates the built-in rows.
    for (std::size_t i = kBuiltInRows; i < rows_.size(); ++i) {
        stored += rows_[i].extension + ";" + rows_[i].memo + ";";
    }
    return stored;
}

std::string FileTypeTable::StoredUsed() const {
    std::string stored;
    for (std::size_t i = 1; i < rows_.size(); ++i) {
        // One character per row from index 1, the same offset that Fill reads.
        stored += rows_[i].IsValid() ? '1' : '0';
    }
    return stored;
}

std::string FileTypeTable::ListMask() const {
    return "*.txt" + mask_;
}

std::string FileTypeTable::FileKind(std::string_view fileName) const {
    std::string extension = UpperAscii(ExtensionOf(fileName));
    if (extension.empty()) {
        return {};
    }
    for (const FileTypeRow& row : rows_) {
        // "Book.txt" gives ".TXT", which matches the txt row, and the first three characters of
        // "TXT - Text File" give "TXT". The first matching row wins even when it is marked not
        // valid.
        if (extension == "." + UpperAscii(row.extension)) {
            return FirstChars(row.memo, 3);
        }
    }
    return {};
}

FileTypeEdit FileTypeTable::Add(std::string_view extension, std::string_view memo) {
    extension = TrimBlanks(extension);
    if (extension.starts_with('.')) {
        extension.remove_prefix(1);
    }
    if (extension.empty()) {
        return FileTypeEdit::EmptyExtension;
    }
    if (extension.find_first_of(";|") != std::string_view::npos ||
        memo.find_first_of(";|") != std::string_view::npos) {
        return FileTypeEdit::Separator;
    }
    std::string upper = UpperAscii(extension);
    for (const FileTypeRow& row : rows_) {
        // The check covers the built-in rows and ignores ASCII case, so "HTML" is refused as a
        // duplicate.
        if (UpperAscii(row.extension) == upper) {
            return FileTypeEdit::DuplicateExtension;
        }
    }
    // The empty valid cell makes the new row valid.
    rows_.push_back({"", std::string(extension), std::string(memo)});
    Rebuild();
    return FileTypeEdit::Done;
}

FileTypeEdit FileTypeTable::Delete(std::size_t row) {
    if (row >= rows_.size()) {
        return FileTypeEdit::NoSuchRow;
    }
    if (row < kBuiltInRows) {
        return FileTypeEdit::BuiltInRow;
    }
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
    Rebuild();
    return FileTypeEdit::Done;
}

FileTypeEdit FileTypeTable::Toggle(std::size_t row) {
    if (row >= rows_.size()) {
        return FileTypeEdit::NoSuchRow;
    }
    if (row == 0) {
        return FileTypeEdit::BuiltInRow;
    }
    // An empty cell is not "0", so it becomes "0".
    rows_[row].valid = rows_[row].valid == "0" ? "1" : "0";
    Rebuild();
    return FileTypeEdit::Done;
}

void FileTypeTable::Rebuild() {
    mask_.clear();
    filter_.clear();
    // Row 0 is skipped because ListMask already puts "*.txt" in front.
    for (std::size_t i = 1; i < rows_.size(); ++i) {
        const FileTypeRow& row = rows_[i];
        if (!row.IsValid()) {
            continue;
        }
        // With htm valid, html set to "0" and epub valid, the mask is ";*.htm;*.epub", and the
        // filter is "HTM - Html File(*.htm)|*.htm|EPUB - EPUB Book(*.epub)|*.epub|".
        mask_ += ";*." + row.extension;
        filter_ += row.memo + "(*." + row.extension + ")|*." + row.extension + "|";
    }
}

}  // namespace vellumar
