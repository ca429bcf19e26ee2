/*
 * Tests FileTypeTable: three built-in rows (txt, htm, html) followed by user rows. filemask stores
 * user rows as extension;memo; pairs. filetypeused holds one validity character per row, starting
 * at the htm row. The tests check how rows are filled from and written back to these strings and
 * the masks and kinds derived from them. They also check that Add, Delete and Toggle report
 * refusals through FileTypeEdit codes.
 */
#include <gtest/gtest.h>

#include "options/FileTypes.h"

namespace vellumar {
namespace {

std::vector<std::string> Extensions(const FileTypeTable& table) {
    std::vector<std::string> extensions;
    for (const FileTypeRow& row : table.Rows()) {
        extensions.push_back(row.extension);
    }
    return extensions;
}

TEST(FileTypesTest, BuiltInRowsAndTheirDerivedTexts) {
    FileTypeTable table;
    ASSERT_EQ(table.Rows().size(), 3u);
    // Row fields run valid, extension, memo; the txt row carries an empty valid field.
    EXPECT_EQ(table.Rows()[0], (FileTypeRow{"", "txt", "TXT - Text File"}));
    // The filter lists only the htm and html rows, and StoredUsed covers those two, not txt.
    EXPECT_EQ(table.ListMask(), "*.txt;*.htm;*.html");
    EXPECT_EQ(table.AssociationFilter(),
              "HTM - Html File(*.htm)|*.htm|HTM - Html File(*.html)|*.html|");
    EXPECT_EQ(table.StoredMask(), "");
    EXPECT_EQ(table.StoredUsed(), "11");
}

TEST(FileTypesTest, FillingFromTheStoredForm) {
    struct Case {
        const char* filemask;
        const char* filetypeused;
        std::vector<FileTypeRow> userRows;
        const char* mask;
    };
    // A piece without its trailing ";" is ignored. Any validity character other than "0" counts as
    // valid, as the "x" case shows, and extra characters beyond the rows are ignored.
    const Case cases[] = {
        {"", "", {}, ";*.htm;*.html"},
        {"doc no semicolon", "", {}, ";*.htm;*.html"},
        {"doc;TXT - Text File;", "", {{"", "doc", "TXT - Text File"}}, ";*.htm;*.html;*.doc"},
        // A missing memo piece leaves the memo empty; a trailing piece without ";" is dropped.
        {"doc;TXT;rtf;", "", {{"", "doc", "TXT"}, {"", "rtf", ""}}, ";*.htm;*.html;*.doc;*.rtf"},
        {"doc;TXT;rtf", "", {{"", "doc", "TXT"}}, ";*.htm;*.html;*.doc"},
        // filetypeused starts at the "htm" row; a short one leaves the remaining rows valid.
        {"doc;TXT;", "0", {{"", "doc", "TXT"}}, ";*.html;*.doc"},
        {"doc;TXT;", "110", {{"0", "doc", "TXT"}}, ";*.htm;*.html"},
        {"doc;TXT;", "11x1111", {{"x", "doc", "TXT"}}, ";*.htm;*.html;*.doc"},
    };
    for (const Case& c : cases) {
        FileTypeTable table;
        table.Fill(c.filemask, c.filetypeused);
        // Skips the three built-in rows so only parsed user rows are compared.
        std::vector<FileTypeRow> userRows(table.Rows().begin() + 3, table.Rows().end());
        EXPECT_EQ(userRows, c.userRows) << c.filemask << " / " << c.filetypeused;
        EXPECT_EQ(table.AssociationMask(), c.mask) << c.filemask << " / " << c.filetypeused;
    }
}

// Validity characters normalize on output: "01x0" comes back as "0110", while the empty rtf memo
// survives as "rtf;;".
TEST(FileTypesTest, StoredFormRoundTrips) {
    FileTypeTable table;
    table.Fill("doc;TXT - Text File;rtf;;", "01x0");
    EXPECT_EQ(table.StoredMask(), "doc;TXT - Text File;rtf;;");
    EXPECT_EQ(table.StoredUsed(), "0110");
}

// Kinds are the leading word of the memo. Extensions match case-insensitively, and after "|" only
// the inner name counts. A dot in a folder name or a trailing dot gives no kind. The switched-off
// doc row still yields a kind but is left out of ListMask.
TEST(FileTypesTest, FileKindMatchesAnyRowByExtension) {
    FileTypeTable table;
    table.Fill("doc;TXT - Text File;pdf;PDF file;", "");
    ASSERT_EQ(table.Toggle(3), FileTypeEdit::Done);  // the "doc" row, now not valid
    struct Case {
        const char* name;
        const char* kind;
    };
    const Case cases[] = {
        {"/books/a.txt", "TXT"},    {"B.TXT", "TXT"},    {"page.HtMl", "HTM"},
        {"report.doc", "TXT"},      {"x.pdf", "PDF"},    {"README", ""},
        {"a.b/README", ""},         {"a.zip|inner", ""}, {"a.zip|dir/b.htm", "HTM"},
        {"archive.tar.txt", "TXT"}, {"name.", ""},       {"x.rar", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.FileKind(c.name), c.kind) << c.name;
    }
    EXPECT_EQ(table.ListMask(), "*.txt;*.htm;*.html;*.pdf");
}

// Add trims spaces and a leading dot and lowercases, so ".doc" is stored as "doc" and " . " counts
// as empty; a separator in the memo is refused as well.
TEST(FileTypesTest, AddRefusesEmptyDuplicateAndSeparatorExtensions) {
    FileTypeTable table;
    EXPECT_EQ(table.Add("", "TXT - Text File"), FileTypeEdit::EmptyExtension);
    EXPECT_EQ(table.Add(" . ", "TXT"), FileTypeEdit::EmptyExtension);
    EXPECT_EQ(table.Add("TXT", "TXT"), FileTypeEdit::DuplicateExtension);
    EXPECT_EQ(table.Add("Html", "HTM"), FileTypeEdit::DuplicateExtension);
    EXPECT_EQ(table.Add("a;b", "TXT"), FileTypeEdit::Separator);
    EXPECT_EQ(table.Add("ab", "TXT|x"), FileTypeEdit::Separator);
    EXPECT_EQ(table.Add(".doc", "TXT - Text File"), FileTypeEdit::Done);
    EXPECT_EQ(table.Add("DOC", "TXT"), FileTypeEdit::DuplicateExtension);
    EXPECT_EQ(table.Rows().back(), (FileTypeRow{"", "doc", "TXT - Text File"}));
    EXPECT_EQ(table.FileKind("letter.doc"), "TXT");
    EXPECT_EQ(table.StoredMask(), "doc;TXT - Text File;");
}

// After filling, the rows are txt, htm, html, a, b, c; rows 0 to 2 cannot be deleted, and deleting
// index 4 removes b.
TEST(FileTypesTest, DeleteAndToggleKeepRowsWhole) {
    FileTypeTable table;
    table.Fill("a;A memo;b;B memo;c;C memo;", "");
    EXPECT_EQ(table.Delete(0), FileTypeEdit::BuiltInRow);
    EXPECT_EQ(table.Delete(2), FileTypeEdit::BuiltInRow);
    EXPECT_EQ(table.Delete(9), FileTypeEdit::NoSuchRow);
    EXPECT_EQ(table.Delete(4), FileTypeEdit::Done);
    EXPECT_EQ(Extensions(table), (std::vector<std::string>{"txt", "htm", "html", "a", "c"}));
    EXPECT_EQ(table.StoredMask(), "a;A memo;c;C memo;");

    // Toggle flips a row between "0" and "1", so two toggles restore the stored "1111".
    EXPECT_EQ(table.Toggle(0), FileTypeEdit::BuiltInRow);
    EXPECT_EQ(table.Toggle(1), FileTypeEdit::Done);
    EXPECT_EQ(table.AssociationMask(), ";*.html;*.a;*.c");
    EXPECT_EQ(table.Toggle(1), FileTypeEdit::Done);
    EXPECT_EQ(table.Rows()[1].valid, "1");
    EXPECT_EQ(table.StoredUsed(), "1111");
}

// New settings start with an ordinary row for EPUB books: listed, read through the EPUB
// plug-in, and removable like any row the user added.
TEST(FileTypesTest, DefaultsListEpubBooksAsARemovableRow) {
    // Defaults adds an epub row at index 3 whose kind is kEpubTypeCode; deleting it leaves nothing
    // to store.
    FileTypeTable table = FileTypeTable::Defaults();
    ASSERT_EQ(table.Rows().size(), 4u);
    EXPECT_EQ(table.ListMask(), "*.txt;*.htm;*.html;*.epub");
    EXPECT_EQ(table.FileKind("/books/Novel.EPUB"), kEpubTypeCode);
    EXPECT_EQ(table.StoredMask(), FileTypeTable::kDefaultStoredMask);
    EXPECT_EQ(table.Delete(3), FileTypeEdit::Done);
    EXPECT_EQ(table.FileKind("novel.epub"), "");
    EXPECT_EQ(table.StoredMask(), "");
}

}  // namespace
}  // namespace vellumar
