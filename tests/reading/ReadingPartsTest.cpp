// The reading window's toolkit-light parts: recent files, key map, filters, file stepping,
// save names, the edit memo's bytes, go-to-page arithmetic, HTML reduction, window bounds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "IconvText.h"
#include "TempDir.h"
#include "app/SettingsStore.h"
#include "browser/FileEntry.h"
#include "options/FileTypes.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "reading/BookCommands.h"
#include "reading/BookDialogs.h"
#include "reading/BookKeyMap.h"
#include "reading/BookSource.h"
#include "reading/FileStep.h"
#include "reading/HtmlReduction.h"
#include "reading/MemoText.h"
#include "reading/OpenFilter.h"
#include "reading/RecentFiles.h"
#include "reading/RecentNames.h"
#include "reading/UnEditSel.h"
#include "reading/UnGoPage.h"
#include "reading/WindowBounds.h"

namespace vellumar {
namespace {

using testing::TempDir;

// Makes count distinct paths, /books/b0.txt upward, in the order the tests add them.
std::vector<std::string> Paths(int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        paths.push_back("/books/b" + std::to_string(i) + ".txt");
    }
    return paths;
}

// Eleven adds to a list that holds ten drop the first one added. Re-adding b5 moves it to the
// front without changing the count, so b1 stays last.
TEST(RecentFilesTest, KeepsTenNewestFirstAndMovesARepeatedPathUp) {
    RecentFiles recent;
    for (const std::string& path : Paths(11)) {
        recent.Add(path);
    }
    ASSERT_EQ(recent.Count(), 10u);
    EXPECT_EQ(recent.Entries().front(), "/books/b10.txt");
    EXPECT_EQ(recent.Entries().back(), "/books/b1.txt");  // b0, the oldest, dropped

    recent.Add("/books/b5.txt");
    EXPECT_EQ(recent.Count(), 10u);
    EXPECT_EQ(recent.Entries().front(), "/books/b5.txt");
    EXPECT_EQ(std::count(recent.Entries().begin(), recent.Entries().end(), "/books/b5.txt"), 1);
    EXPECT_EQ(recent.Entries().back(), "/books/b1.txt");
}

// Paths compare byte for byte: names differing only in case are both kept, newest first.
TEST(RecentFilesTest, APathDifferingInLetterCaseIsAnotherEntry) {
    RecentFiles recent;
    recent.Add("/books/Novel.txt");
    recent.Add("/books/novel.txt");
    EXPECT_EQ(recent.Entries(), (std::vector<std::string>{"/books/novel.txt", "/books/Novel.txt"}));
}

// Save writes the count as filecnt and the newest path as file0 in section mru. A second IniFile
// over the same file reads them back in the same order, keeping spaces and & in a path unchanged.
TEST(RecentFilesTest, RoundTripsThroughSectionMru) {
    TempDir dir;
    IniFile file((dir.Path() / "Vellumar.dat").string());
    RecentFiles recent;
    recent.Add("/a/one.txt");
    recent.Add("/a/two & more.txt");
    ASSERT_TRUE(recent.Save(file));
    EXPECT_EQ(file.ReadString("mru", "filecnt", ""), "2");
    EXPECT_EQ(file.ReadString("mru", "file0", ""), "/a/two & more.txt");

    IniFile again((dir.Path() / "Vellumar.dat").string());
    RecentFiles loaded;
    loaded.Load(again);
    EXPECT_EQ(loaded.Entries(), recent.Entries());
}

// Each case writes a fresh file, and the list starts with a leftover entry. No expected list
// contains that entry, so Load must replace the list entirely.
TEST(RecentFilesTest, DamagedCountsAndEmptyPathsNeverGiveBlankEntries) {
    struct Case {
        const char* name;
        std::string section;
        std::vector<std::string> expected;
    };
    // Whatever filecnt says, at most file0 to file9 are read: with filecnt=99, file10 is ignored.
    // A negative or unreadable count still reads the stored paths, while an explicit zero reads
    // none.
    const std::vector<Case> cases = {
        {"missing section", "", {}},
        {"zero", "[mru]\nfilecnt=0\nfile0=/x.txt\n", {}},
        // A damaged count must not lose the paths stored beside it.
        {"negative", "[mru]\nfilecnt=-3\nfile0=/x.txt\n", {"/x.txt"}},
        {"not a number", "[mru]\nfilecnt=many\nfile0=/x.txt\n", {"/x.txt"}},
        {"oversized",
         "[mru]\nfilecnt=99\nfile0=/x.txt\nfile9=/y.txt\nfile10=/z.txt\n",
         {"/x.txt", "/y.txt"}},
        {"empty paths skipped", "[mru]\nfilecnt=3\nfile0=\nfile1=/b.txt\n", {"/b.txt"}},
        {"duplicates once", "[mru]\nfilecnt=2\nfile0=/b.txt\nfile1=/b.txt\n", {"/b.txt"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const auto path = dir.Write("Vellumar.dat", c.section);
        IniFile file(path.string());
        RecentFiles recent;
        recent.Add("/left/over.txt");
        recent.Load(file);
        EXPECT_EQ(recent.Entries(), c.expected) << c.name;
    }
}

// Only the Big5 book is written to disk, so its contents can reveal its form. The GBK name has no
// file behind it and must fall back to the page given to RecentNames.
TEST(RecentNamesTest, ANameThatIsNotUtf8IsReadAsItsBookIs) {
    TempDir dir;
    const CodePage& gbk = *CodePage::ForNumber(936);
    const std::string folder = dir.Path().string() + "/";
    const std::string big5Name = test::IconvText("紅樓夢", "BIG5") + ".txt";
    const std::string big5Book =
        dir.Write(big5Name, test::IconvText("春眠不覺曉，處處聞啼鳥。夜來風雨聲。\r\n", "BIG5"))
            .string();
    const std::string gbkName = folder + test::IconvText("红楼梦", "GBK") + ".txt";
    RecentNames names(gbk);

    EXPECT_EQ(names.Text(folder + "plain 名.txt", std::nullopt), folder + "plain 名.txt");
    // A name alone reads as GBK; the Big5 book's own text says it is Big5.
    EXPECT_EQ(names.Text(big5Book, std::nullopt), folder + "紅樓夢.txt");
    EXPECT_EQ(names.Text(gbkName, std::nullopt), folder + "红楼梦.txt") << "no file to look into";
    // The form a book was read in, and above it the reader's own choice, decide first.
    names.Remember(gbkName, BookEncoding::Big5);
    // Reading GBK bytes as Big5 gives other text, so inequality alone shows that the remembered
    // form was used.
    EXPECT_NE(names.Text(gbkName, std::nullopt), folder + "红楼梦.txt");
    EXPECT_EQ(names.Text(gbkName, BookEncoding::Gbk), folder + "红楼梦.txt");
}

// Each case is one key with its exact modifiers, and an empty BookKey means the window ignores
// that combination. Home and End give the same result with or without Ctrl. Adding Alt turns
// Ctrl+F and Page Down into no key.
TEST(BookKeyMapTest, MapsTheKeysOfTheReadingWindow) {
    using Kind = BookKey::Kind;
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        BookKey expected;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const std::vector<Case> cases = {
        {Qt::Key_Space, none, {Kind::NextScreen, 0}},
        {Qt::Key_Space, shift, {Kind::PreviousScreen, 0}},
        {Qt::Key_PageDown, none, {Kind::NextScreen, 0}},
        {Qt::Key_Right, none, {Kind::NextScreen, 0}},
        {Qt::Key_PageUp, none, {Kind::PreviousScreen, 0}},
        {Qt::Key_Left, none, {Kind::PreviousScreen, 0}},
        {Qt::Key_Down, none, {Kind::Command, kCmdNextFile}},
        {Qt::Key_Up, none, {Kind::Command, kCmdPreFile}},
        {Qt::Key_End, ctrl, {Kind::LastScreen, 0}},
        {Qt::Key_Home, ctrl, {Kind::FirstScreen, 0}},
        {Qt::Key_End, none, {Kind::LastScreen, 0}},
        {Qt::Key_Home, none, {Kind::FirstScreen, 0}},
        {Qt::Key_Escape, none, {Kind::Minimize, 0}},
        {Qt::Key_Return, none, {Kind::Command, kCmdBrowse}},
        {Qt::Key_F1, none, {Kind::Command, kCmdHelp}},
        {Qt::Key_F3, none, {Kind::FindNext, 0}},
        {Qt::Key_F5, none, {Kind::Command, kCmdRefresh}},
        {Qt::Key_F7, none, {Kind::Command, kCmdFullScreen}},
        {Qt::Key_F, ctrl, {Kind::Command, kCmdFind}},
        {Qt::Key_S, ctrl | shift, {Kind::Command, kCmdSaveAs}},
        {Qt::Key_V, ctrl, {Kind::Command, kCmdOpenClipboard}},
        {Qt::Key_G, ctrl, {Kind::Command, kCmdSpeedRun}},
        {Qt::Key_E, ctrl, {}},  // the edit command has no key
        {Qt::Key_F, none, {}},  // letters need Ctrl
        {Qt::Key_F, ctrl | Qt::AltModifier, {}},
        {Qt::Key_PageDown, Qt::AltModifier, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapBookKey(c.key, c.modifiers), c.expected)
            << "key " << std::hex << c.key << " modifiers " << c.modifiers.toInt();
    }
}

// With mask "1101", PDF appears nowhere while DOC appears both in the combined entry and alone.
// The combined entry comes first, and each extension gets its own entry, so htm and html under one
// description give two.
TEST(OpenFilterTest, OffersEverySupportedTypeTogetherThenEachEnabledType) {
    FileTypeTable types;
    types.Fill("pdf;PDF - Adobe Pdf;doc;DOC - Word;", "1101");
    EXPECT_EQ(
        OpenDialogFilters(types),
        (QStringList{"All support files (*.txt *.htm *.html *.doc)", "TXT - Text File (*.txt)",
                     "HTM - Html File (*.htm)", "HTM - Html File (*.html)", "DOC - Word (*.doc)"}));
}

// Uses Qt's own dialog rather than a native one, so its QFileSystemModel can be inspected. With a
// default type table, other.doc is filtered out, while names in upper, lower and mixed case all
// show.
TEST(OpenFilterTest, TheOpenDialogMatchesExtensionsWhateverTheirCase) {
    TempDir dir;
    dir.Write("UPPER.TXT", "a");
    dir.Write("lower.txt", "b");
    dir.Write("Mixed.Htm", "c");
    dir.Write("other.doc", "d");
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    FileTypeTable types;
    ConfigureOpenDialog(dialog, OpenDialogFilters(types), dir.Path().string());
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    const QModelIndex root = model->index(QString::fromStdString(dir.Path().string()));
    QElapsedTimer clock;
    clock.start();
    // The model lists the folder asynchronously, so events are pumped until three rows appear or
    // five seconds pass; a slower listing fails the check below with what was shown so far.
    while (model->rowCount(root) < 3 && clock.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QStringList shown;
    for (int row = 0; row < model->rowCount(root); ++row) {
        shown << model->index(row, 0, root).data().toString();
    }
    // Sorting makes the comparison independent of the model's row order.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"Mixed.Htm", "UPPER.TXT", "lower.txt"}));
}

// Fills only the caption, full path and kind of an entry; the caption is the path itself.
FileEntry Entry(const QString& path, const QString& kind) {
    FileEntry entry;
    entry.caption = path;
    entry.subItems[FileEntry::FullPath] = path;
    entry.subItems[FileEntry::Kind] = kind;
    return entry;
}

TEST(FileStepTest, SkipsArchivesAndStopsAtFoldersAndEnds) {
    const std::vector<FileEntry> list = {
        Entry("/b/..", kKindDir),        Entry("/b/sub", kKindDir),
        Entry("/b/a.txt", kKindFile),    Entry("/b/pack.ZIP", kKindFile),
        Entry("/b/more.rar", kKindFile), Entry("/b/c.txt", kKindFile),
        Entry("/b/d.htm", kKindFile),    Entry("/b/z.zip", kKindFile),
    };
    EXPECT_EQ(StepToFile(list, 2, 1), 5);  // over both archives
    EXPECT_EQ(StepToFile(list, 5, -1), 2);
    EXPECT_EQ(StepToFile(list, 2, -1), std::nullopt);  // a folder before the first file
    EXPECT_EQ(StepToFile(list, 6, 1), std::nullopt);   // only an archive after the last
    EXPECT_EQ(StepToFile(list, 7, 1), std::nullopt);   // the end of the list
    EXPECT_EQ(StepToFile(list, -1, 1), std::nullopt);  // nothing selected
}

// ClassifyBook takes the path, a type code and whether the book came from the clipboard. The
// clipboard flag wins over a .txt path, a bar after an archive name marks a member, and an HTM or
// PDF type gives a converted file.
TEST(BookSourceTest, OnlyAPlainTextFileOnDiskIsSavedInPlace) {
    EXPECT_EQ(ClassifyBook("/b/a.txt", "TXT", false), BookSource::TextFile);
    EXPECT_EQ(ClassifyBook("/b/a.htm", "HTM", false), BookSource::ConvertedFile);
    EXPECT_EQ(ClassifyBook("/b/a.pdf", "PDF", false), BookSource::ConvertedFile);
    EXPECT_EQ(ClassifyBook("/b/a.zip|in/a.txt", "TXT", false), BookSource::ArchiveMember);
    EXPECT_EQ(ClassifyBook("/b/a.txt", "TXT", true), BookSource::Clipboard);
    // A name of no file type is read only when it is text (ReadingTypeCode).
    EXPECT_EQ(ClassifyBook("/b/README", "", false), BookSource::TextFile);
}

// A "|" parts an archive from its member only after an archive's name: a file on disk may have
// one in its name, and is then saved in place under its own name.
TEST(BookSourceTest, ABarInANameOnDiskIsNoArchiveMember) {
    // Both names are created as real files. Each classifies as a text file and is proposed under
    // its own name, while an htm name with a bar keeps the bar and only takes .txt.
    testing::TempDir dir;
    const std::string piped = dir.Write("one|two.txt", "text").string();
    const std::string zipNamed = dir.Write("x.zip|y.txt", "text").string();
    for (const std::string& path : {piped, zipNamed}) {
        EXPECT_EQ(ClassifyBook(path, "TXT", false), BookSource::TextFile) << path;
        EXPECT_EQ(ProposedSaveName(path), path) << path;
    }
    EXPECT_EQ(ProposedSaveName(dir.Path().string() + "/a|b.htm"), dir.Path().string() + "/a|b.txt");
}

// Only the last extension is replaced, so a.v2.htm becomes a.v2.txt, and a name with no extension
// gets .txt added. An archive member is proposed in the archive's folder under its own base name:
// pack.zip|sub/ch1.htm gives /b/ch1.txt.
TEST(BookSourceTest, ProposesTheNameWithTxtAndNeverAnArchivePath) {
    EXPECT_EQ(ProposedSaveName("/b/page.html"), "/b/page.txt");
    EXPECT_EQ(ProposedSaveName("/b/novel.txt"), "/b/novel.txt");
    EXPECT_EQ(ProposedSaveName("/b/README"), "/b/README.txt");
    EXPECT_EQ(ProposedSaveName("/b/a.v2.htm"), "/b/a.v2.txt");
    EXPECT_EQ(ProposedSaveName("/b/pack.zip|sub/ch1.htm"), "/b/ch1.txt");
    EXPECT_EQ(ProposedSaveName("/b/pack.zip|ch1.txt"), "/b/ch1.txt");
}

// Every case must survive the round trip from bytes to the memo's QString and back byte for byte.
// This includes cut-off characters and bytes no page assigns; each case picks its page by number.
TEST(MemoTextTest, GivesBackExactlyTheBytesItWasGivenInTheBooksPage) {
    struct Case {
        int page;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {936, "plain ASCII\r\nsecond line"},
        {936, "\xD6\xD0\xCE\xC4 text"},        // 中文
        {936, "\xD6\xD0\xCE"},                 // a lead byte cut off at the end
        {936, "x\xD6y"},                       // a lead byte before an ASCII letter that fails
        {936, "\x80\xFF stray"},               // bytes GBK assigns to nothing
        {936, "\xA1\xA1\xA3\xA1\r\n\r\nend"},  // full-width space and punctuation, empty line
        {950, "\xA4\xA4\xB0\xEA\xA1\x40"},     // 中國 and Big5's ideographic space
        {CodePage::kUtf8, "\xE4\xB8\xAD \xD0\x96 \xF0\x9F\x98\x80\r\nLo\xC3\xAF\x63"},
        {CodePage::kUtf8, "cut \xF0\x9F\x98"},            // a four-byte character cut at the end
        {CodePage::kUtf8, "\xC0\xAF \xFF \xED\xA0\x80"},  // no UTF-8 at all
        // A character of the block the memo marks stray bytes with stays that character.
        {CodePage::kUtf8, "\xEF\x9E\x80\xEF\x9F\xBF"},
    };
    for (const Case& c : cases) {
        const CodePage& page = *CodePage::ForNumber(c.page);
        EXPECT_EQ(BytesFromMemo(MemoFromBytes(c.bytes, page), page), c.bytes)
            << c.page << ": " << c.bytes;
    }
    const CodePage& gbk = *CodePage::ForNumber(936);
    const CodePage& utf8 = CodePage::Utf8();
    // A CRLF in the bytes becomes a single \n in the memo, in either page.
    EXPECT_EQ(MemoFromBytes("\xD6\xD0\r\nA", gbk), QString::fromUtf8("中\nA"));
    EXPECT_EQ(MemoFromBytes("\xE4\xB8\xAD\r\nA", utf8), QString::fromUtf8("中\nA"));
    // What is typed is stored in the book's page: a UTF-8 book keeps what GBK has no code for.
    EXPECT_EQ(BytesFromMemo(QString::fromUtf8("Loïc 😀"), utf8), "Lo\xC3\xAF\x63 \xF0\x9F\x98\x80");
    // GBK has no code for the emoji, so it becomes a single ? byte while the first character keeps
    // its two bytes.
    EXPECT_EQ(BytesFromMemo(QString::fromUtf8("中 😀"), gbk), "\xD6\xD0 ?");
}

// Removes the byte at the offset, not a character: offset 1 removes the second byte of the first
// two-byte pair and leaves that pair's lead byte.
TEST(MemoTextTest, DeleteACharRemovesOneByteEvenHalfACharacter) {
    EXPECT_EQ(DeleteByteAfter("\xD6\xD0\xCE\xC4", 1), "\xD6\xCE\xC4");
    EXPECT_EQ(DeleteByteAfter("abc", 0), "bc");
    EXPECT_EQ(DeleteByteAfter("abc", 3), "abc");  // the caret at the end removes nothing
}

TEST(MemoTextTest, EditDialogDeletesTheByteAfterTheCaretAndKeepsTheRest) {
    // The running page is set to 936 before the dialog is built; with that page the dialog offers
    // delete, as the next test checks.
    ASSERT_TRUE(CodePage::SetRunning(936));
    TFmEditSel dialog;
    dialog.SetBytes("\xD6\xD0\xCE\xC4xy");
    EXPECT_FALSE(dialog.Changed());
    // Caret offset 2 falls after the first two-byte pair. Deleting removes byte 2 only, so six
    // bytes become five and the caret stays at 2.
    dialog.SetCaretBytes(2);
    dialog.DeleteAChar();  // the lead byte of 文 goes; its trail byte stays as a byte
    EXPECT_EQ(dialog.Bytes(), "\xD6\xD0\xC4xy");
    EXPECT_TRUE(dialog.Changed());
    EXPECT_EQ(dialog.CaretBytes(), 2u);

    // SetBytes clears Changed, so a delete at the end of the text that removes nothing leaves it
    // false.
    dialog.SetBytes("ab");
    dialog.SetCaretBytes(2);
    dialog.DeleteAChar();
    EXPECT_EQ(dialog.Bytes(), "ab");
    EXPECT_FALSE(dialog.Changed());
}

TEST(MemoTextTest, EditDialogReadsTheBooksPageAndOffersDeleteOnDoubleBytePagesOnly) {
    ASSERT_TRUE(CodePage::SetRunning(936));
    TFmEditSel dialog;
    EXPECT_FALSE(dialog.DeleteButton()->isHidden());
    dialog.SetEncoding(CodePage::Utf8());
    EXPECT_TRUE(dialog.DeleteButton()->isHidden());
    dialog.SetBytes("\xE4\xB8\xAD\xF0\x9F\x98\x80x");  // 中😀x
    EXPECT_EQ(dialog.Memo()->toPlainText(), QString::fromUtf8("中😀x"));
    // Bytes 3 to 6 hold the emoji, so offset 5 lies inside it and the caret moves back to 3.
    dialog.SetCaretBytes(5);  // inside the emoji: the caret stays before it
    EXPECT_EQ(dialog.CaretBytes(), 3u);
    dialog.SetEncoding(*CodePage::ForNumber(950));
    EXPECT_FALSE(dialog.DeleteButton()->isHidden());
}

// GoPageJump rounds a page up to the screen holding it, as (page + perScreen - 1) / perScreen.
// From the first page, page 5 at two per screen gives (5+1)/2 = 3 and page 4 gives (4+1)/2 = 2.
// Counting from the current page switches the mode to relative.
TEST(GoPageTest, CountsScreensFromTheFirstOrTheCurrentPage) {
    struct Case {
        std::int64_t page;
        int perScreen;
        bool fromFirst;
        std::int64_t index;
    };
    for (const Case& c : std::vector<Case>{{5, 2, true, 3},
                                           {1, 2, false, 1},
                                           {4, 2, true, 2},
                                           {7, 1, true, 7},
                                           {1, 1, false, 1}}) {
        const PageJump jump = GoPageJump(c.page, c.perScreen, c.fromFirst);
        EXPECT_EQ(jump.index, c.index) << c.page << "/" << c.perScreen;
        EXPECT_EQ(jump.mode, c.fromFirst ? PageMove::Absolute : PageMove::Relative);
    }
}

// A new dialog starts at page 1, counting from the current page. The total label has two spaces
// before the number, and a number above the total is clamped to it: 40 with 12 pages gives 12.
TEST(GoPageTest, TheDialogLimitsTheNumberToThePageTotal) {
    TFmGoPage dialog;
    EXPECT_EQ(dialog.windowTitle(), "Please input page number to go");
    EXPECT_FALSE(dialog.FromFirstPage());
    EXPECT_EQ(dialog.PageNumber(), 1);
    dialog.SetTotalPages(12);
    EXPECT_EQ(dialog.TotalText(), "Tot Pages:  12");
    dialog.SetPageNumber(40);
    EXPECT_EQ(dialog.PageNumber(), 12);
}

// Three input lines give seven output lines. The title's text stays, style and script bodies are
// dropped even when they hold a tag, and br breaks a line. &nbsp; becomes a plain space, &#65;
// gives A, and bytes above ASCII pass through unchanged.
TEST(HtmlReductionTest, DropsTagsScriptsAndReadsEntities) {
    const std::vector<std::string> page = {
        "<html><head><title>T</title><style>p { color: red }</style></head>",
        "<body><p>One &amp; two<br>three&nbsp;&lt;4&gt;</p>",
        "<script>var x = '<p>';</script><div>\xD6\xD0 &#65;</div></body></html>",
    };
    EXPECT_EQ(ReduceHtml(page),
              (std::vector<std::string>{"T", "", "One & two", "three <4>", "", "\xD6\xD0 A", ""}));
}

// Bounds inside either screen are kept as they are. Bounds on no screen are centred on the first:
// (1280-620)/2 = 330 and (800-460)/2 = 170. Bounds larger than that screen become the screen
// itself.
TEST(WindowBoundsTest, KeepsRestoredBoundsOnAScreen) {
    const QList<QRect> screens{QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768)};
    EXPECT_EQ(KeepOnScreens(QRect(10, 10, 620, 460), screens), QRect(10, 10, 620, 460));
    EXPECT_EQ(KeepOnScreens(QRect(1500, 100, 620, 460), screens), QRect(1500, 100, 620, 460));
    // Left where a screen was unplugged: back on the first one, centred.
    EXPECT_EQ(KeepOnScreens(QRect(3000, 2000, 620, 460), screens), QRect(330, 170, 620, 460));
    // Larger than the screen: shrunk to it.
    EXPECT_EQ(KeepOnScreens(QRect(-9000, -9000, 4000, 3000), screens), QRect(0, 0, 1280, 800));
}

}  // namespace
}  // namespace vellumar
