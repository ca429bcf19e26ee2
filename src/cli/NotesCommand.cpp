/*
 * Implements the notes command: loads a book as the reader does, prepares its text into lines, and
 * prints as Markdown the marks, bookmarks and cards stored for it in the data directory. The path
 * given is first made absolute and normalized, since the stored marks are looked up by that full
 * path. NotesBook collects the prepared lines in a BookLines that the notes formatter reads
 * through a pointer when it quotes marked text.
 */
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "book/BookLines.h"
#include "book/MarkFile.h"
#include "browser/ArchivePath.h"
#include "browser/FileListState.h"
#include "cli/BookLoading.h"
#include "cli/ToolCommand.h"
#include "collections/CollectionFiles.h"
#include "collections/NotesExport.h"
#include "platform/CodePage.h"
#include "platform/DataDir.h"
#include "textconv/PreparedBook.h"
#include "textconv/TextPreparation.h"

namespace vellumar::cli {
namespace {

constexpr char kUsage[] = "usage: notes BOOK [--reflow]";

// The whole text prepared at once into the book's line list, as the reading window holds it.
class NotesBook final : public PreparedBook {
public:
    // Reports itself as not threaded, with offsets starting at 1; the loading and text-changed
    // hooks do nothing, and line changes go through the Silently calls of BookLines.
    bool Threaded() const override { return false; }
    std::int64_t StartOffset() const override { return 1; }
    void SetLoading(bool) override {}
    void ClearLines() override { lines.ClearSilently(); }
    void AppendLines(std::vector<std::string> more) override {
        lines.AppendSilently(std::move(more));
    }
    void ReplaceLines(std::vector<std::string> all) override {
        lines.AssignSilently(std::move(all));
    }
    void TextChanged() override {}

    BookLines lines;
};

// The reader stores a book under its full path; a relative one given here names the same book.
std::string FullBookPath(const std::string& path) {
    // Only the disk part is made absolute; the archive member suffix is appended unchanged.
    // Example: "b/a.zip|x.txt" run from /home/u gives "/home/u/b/a.zip|x.txt".
    const std::string disk = IsArchivePath(path) ? ArchivePart(path) : path;
    std::error_code ignored;
    const std::filesystem::path full = std::filesystem::absolute(disk, ignored).lexically_normal();
    return full.string() + path.substr(disk.size());
}

int RunNotes(const std::vector<std::string>& args) {
    std::string given;
    bool reflow = false;
    // Only --reflow and one path are accepted; any other option or a second path is a usage error.
    for (const std::string& arg : args) {
        if (arg == "--reflow") {
            reflow = true;
        } else if (given.empty() && !arg.empty() && !arg.starts_with("--")) {
            given = arg;
        } else {
            return Fail(kUsage);
        }
    }
    if (given.empty()) {
        return Fail(kUsage);
    }
    const std::string book = FullBookPath(given);
    const std::string disk = IsArchivePath(book) ? ArchivePart(book) : book;
    // For a book inside an archive only the archive file is checked to exist.
    if (!QFileInfo(QString::fromStdString(disk)).isFile()) {
        return Fail("notes: no such file: " + disk);
    }
    int argc = 1;
    char name[] = "vellumar-tool";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    FileListState list;
    list.SetTypeCodeLookup(ToolTypeCodes());
    list.LoadFile(QString::fromStdString(book), 0, false);
    // Every negative length, an unknown type included, is reported through LoadFailure.
    if (list.LoadedLength() < 0) {
        return Fail(LoadFailure("notes", book, list.LoadedLength()));
    }
    TextPreparation preparation;
    preparation.SetReflow(reflow);
    NotesBook prepared;
    preparation.PrepareText(true, list.LoadedText(), prepared);

    // The data directory is used as a prefix with file names appended directly, so it must end
    // with a separator.
    const std::string dataDir = ChooseDataDir(DataDirSourcesFromEnvironment());
    const MarkFile marks(dataDir + "vmrtags.dat");
    const CollectionTree cards = LoadCards(dataDir + kCardFile, Today());
    BookNotes notes;
    notes.bookPath = book;
    // notes holds pointers to prepared.lines and to the card tree root, so both must stay alive
    // until FormatNotesMarkdown returns, which they do as locals here.
    notes.lines = &prepared.lines;
    // Bytes from the book are converted from the running code page to UTF-8 for the Markdown.
    notes.toUtf8 = [](std::string_view bytes) { return CodePage::Running().ToUtf8(bytes); };
    notes.markEntries = marks.EntriesOf(book);
    notes.bookmarks = LoadBookmarks(dataDir + kBookmarkFile).Rows();
    notes.cards = &cards.Root();
    const std::string markdown = FormatNotesMarkdown(notes);
    std::fwrite(markdown.data(), 1, markdown.size(), stdout);
    return 0;
}

const CommandRegistration kRegistration(
    {"notes",
     "BOOK [--reflow]   print the book's marks with the text they mark, its bookmarks and its "
     "cards (those titled with the book's name) as Markdown, from the data directory's files; "
     "--reflow when the reader rejoins paragraphs (setting autosort)",
     RunNotes});

}  // namespace
}  // namespace vellumar::cli
