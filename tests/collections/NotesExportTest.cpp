/*
 * Checks that the notes export gathers one book's marks, bookmarks and cards into Markdown, and
 * that TextsBetween cuts byte ranges out of the book's lines. Lines are counted with a CR LF
 * between them. Book bytes reach the text through the toUtf8 callback. Entries that belong to
 * other books are dropped, and entries that fall outside the text are flagged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/BookLines.h"
#include "collections/CollectionFiles.h"
#include "collections/NotesExport.h"
#include "platform/CodePage.h"

namespace vellumar {
namespace {

// Converts book bytes with the running code page; the export gets this function through
// notes.toUtf8.
std::string Utf8(std::string_view bytes) {
    return CodePage::Running().ToUtf8(bytes);
}

TEST(TextsBetween, TakesEachRangeAcrossLineEndsInOnePass) {
    BookLines lines;
    lines.AssignSilently({"abc", "", "de"});  // offsets: a1 b2 c3 CR4 LF5 CR6 LF7 d8 e9 CR10 LF11
    // Results come back in input order although the ranges are unsorted. {2, 8} crosses both line
    // ends and keeps the CR LF pairs, and {11, 11} gives the last LF alone. Ranges that start at
    // 0, end before they start or reach past offset 11 give an empty string.
    const std::vector<OffsetRange> ranges = {{8, 9},   {2, 8},   {1, 1}, {11, 11},
                                             {10, 12}, {12, 12}, {0, 3}, {5, 4}};
    EXPECT_EQ(TextsBetween(lines, ranges),
              (std::vector<std::string>{"de", "bc\r\n\r\nd", "a", "\n", "", "", "", ""}));
}

TEST(NotesExport, GathersTheBooksMarksBookmarksAndCards) {
    BookLines lines;
    // "第一行" / "*second* line" in GBK.
    lines.AssignSilently({"\xB5\xDA\xD2\xBB\xD0\xD0", "*second* line"});
    CollectionTree cards(CardTypeSpec("Cards", FormatCardRecord(RootCardRecord({2026, 1, 1}))));
    TreeNode& poems = cards.Add(cards.Root(), CardTypeSpec("Poems", "New Type"));
    cards.Add(
        poems,
        CardSpec("Moon", FormatCardRecord(
                             {"novel", "Li Bai", {2026, 3, 4}, "line one\nline two", "my memo"})));
    // Only Moon, whose record names novel like the book's file stem, is exported, under its path
    // below the root; the Author line ends in two spaces to break the line.
    cards.Add(
        cards.Root(),
        CardSpec("Elsewhere", FormatCardRecord({"other", "", {2026, 3, 4}, "not this book", ""})));

    BookNotes notes;
    notes.bookPath = "/books/novel.txt";
    notes.lines = &lines;
    notes.toUtf8 = Utf8;
    // An entry's key less one is the offset shown, so 10 gives offset 9. The next field picks the
    // colour (0 yellow, 1 blue, 2 red here) and the last is the length. Output is ordered by
    // offset, the non-numeric key is dropped, and 501 is flagged as outside the text. Offset 9 is
    // the first byte of the second line (six bytes plus CR LF come before it), so six bytes quote
    // "*secon" with the star escaped.
    notes.markEntries = {"10=2?6?penmark", "2=0?4?penmark", "bad=1?2?penmark", "501=1?3?penmark"};
    // Only bookmarks whose path is this book's are listed. The bracketed name is escaped, and an
    // empty text drops the colon.
    notes.bookmarks = {{"start", "/books/novel.txt", "1", "0%", "第一行"},
                       {"other", "/books/other.txt", "5", "9%", "x"},
                       {"[end]", "/books/novel.txt", "9", "50%", ""}};
    notes.cards = &cards.Root();

    EXPECT_EQ(FormatNotesMarkdown(notes),
              "# Notes on novel\n"
              "\n"
              "Book: /books/novel.txt\n"
              "\n"
              "## Marks\n"
              "\n"
              "- yellow, offset 1, 4 bytes\n"
              "\n"
              "> 第一\n"
              "\n"
              "- red, offset 9, 6 bytes\n"
              "\n"
              "> \\*secon\n"
              "\n"
              "- blue, offset 500, 3 bytes\n"
              "\n"
              "  (outside the text)\n"
              "\n"
              "## Bookmarks\n"
              "\n"
              "- **start**: offset 1 (0%): 第一行\n"
              "- **\\[end\\]**: offset 9 (50%)\n"
              "\n"
              "## Cards\n"
              "\n"
              "### Poems / Moon\n"
              "\n"
              "Author: Li Bai  \n"
              "Date: 2026-03-04\n"
              "\n"
              "> line one\n"
              "> line two\n"
              "\n"
              "Memo:\n"
              "\n"
              "> my memo\n");
}

TEST(NotesExport, SaysNoneForEmptySections) {
    BookNotes notes;
    // The title takes the stem after the bar, while the Book line escapes the bar. With no marks,
    // bookmarks or cards, each section reads None.
    notes.bookPath = "/a.zip|in/b.txt";
    EXPECT_EQ(FormatNotesMarkdown(notes),
              "# Notes on b\n\nBook: /a.zip\\|in/b.txt\n\n## Marks\n\nNone.\n\n"
              "## Bookmarks\n\nNone.\n\n## Cards\n\nNone.\n");
}

}  // namespace
}  // namespace vellumar
