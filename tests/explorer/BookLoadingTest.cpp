/*
 * Tests how the explorer opens books, either as a preview or for reading, through ExplorerFixture.
 * Book writes a file, Start builds the explorer and reader, and state holds reading positions,
 * marks and settings. The tests check the bookkeeping done when the reader leaves one book for
 * another: the position, the marks and the recent list. They also check that previews, refused
 * opens and failed reads change none of it. Other cases cover archive members, background
 * preparation of books over 10000 bytes, text encodings, display schemes, memory limits and the
 * mark file's hundred-book limit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ArchiveFixture.h"
#include "ExplorerFixture.h"
#include "IconvText.h"
#include "book/MarkFile.h"
#include "book/ReadingPositions.h"
#include "browser/ArchiveBrowser.h"

namespace vellumar {
namespace {

using testing::ExplorerFixture;

/// A book of many screens, under the inline preparation limit.
std::string Lines(const std::string& word, int count = 150) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += word + " " + std::to_string(i) + "\r\n";
    }
    return text;
}

class BookLoadingTest : public ExplorerFixture {};

TEST_F(BookLoadingTest, APositionIsRememberedWhenTheBookIsLeftAndRestoredWhenItIsOpenedAgain) {
    const std::string a = Book("a.txt", Lines("alpha"));
    const std::string b = Book("b.txt", Lines("beta"));
    Start();
    ASSERT_TRUE(Read(a));
    EXPECT_FALSE(explorer->isVisible());
    EXPECT_TRUE(state.readingActive);
    ASSERT_GT(ReadingBook().Book().PageCount(), 3);
    ReadingBook().TurnPage(3, PageMove::Absolute);
    const std::int64_t left = ReadingBook().Book().StartOffset();
    // Offsets start at 1, which a new book shows below; a larger offset proves the page turn
    // moved.
    ASSERT_GT(left, 1);

    ASSERT_TRUE(Read(b));  // straight from one book to the next
    // Leaving a for b stores a's offset both in the reading positions and in lastpagex.
    EXPECT_EQ(state.readingPositions.OffsetOf(a), left);
    EXPECT_EQ(state.general.lastpagex, left);
    EXPECT_EQ(ReadingBook().Book().StartOffset(), 1) << "a new book opens at its start";

    ASSERT_TRUE(Read(a));
    EXPECT_EQ(ReadingBook().Book().StartOffset(), left);
    EXPECT_EQ(ReadingBook().Book().CurPage(), 3);
    EXPECT_EQ(ReadingBook().Title(), a);
    EXPECT_EQ(reading->caption, a + " - Vellumar");
    EXPECT_EQ(reading->recent.back(), a);
}

TEST_F(BookLoadingTest, ABookLeftOnItsFirstScreenLosesItsLine) {
    const std::string a = Book("a.txt", Lines("alpha"));
    const std::string b = Book("b.txt", Lines("beta"));
    Start();
    // The old stored line for a is dropped because a is left at offset 1; OffsetOf then falls back
    // to 1.
    state.readingPositions.Remember(a, 200);
    ASSERT_TRUE(Read(a));
    ReadingBook().TurnPage(1, PageMove::Absolute);
    ASSERT_TRUE(Read(b));
    EXPECT_EQ(state.readingPositions.OffsetOf(a), 1);
    for (const auto& entry : state.readingPositions.Entries()) {
        EXPECT_NE(entry.path, a);
    }
}

TEST_F(BookLoadingTest, TheThirtyFirstBookPushesTheOldestOutAndAMovedBookKeepsItsPlace) {
    const std::string a = Book("a.txt", Lines("alpha"));
    const std::string b = Book("b.txt", Lines("beta"));
    Start();
    // Remembering 30 down to 1 puts 1.txt on top and 30.txt at the bottom of a full list of 30.
    for (int i = 30; i >= 1; --i) {
        state.readingPositions.Remember("/elsewhere/" + std::to_string(i) + ".txt", 100 + i);
    }
    ASSERT_TRUE(Read(a));
    ReadingBook().TurnPage(2, PageMove::Absolute);
    ASSERT_TRUE(Read(b));
    const auto& entries = state.readingPositions.Entries();
    ASSERT_EQ(entries.size(), 30u);
    // a goes on top, so 30.txt falls off the bottom and 29.txt becomes last.
    EXPECT_EQ(entries.front().path, a);
    EXPECT_EQ(entries.back().path, "/elsewhere/29.txt") << "the bottom line went";

    // a moves on: it keeps its place at the top.
    ASSERT_TRUE(Read(a));
    ReadingBook().TurnPage(4, PageMove::Absolute);
    ASSERT_TRUE(Read(b));
    EXPECT_EQ(state.readingPositions.Entries().front().path, a);
    EXPECT_EQ(state.readingPositions.Entries()[1].path, "/elsewhere/1.txt");
}

TEST_F(BookLoadingTest, MarksAreStoredUnderTheBookLeftAndComeBackWithIt) {
    const std::string a = Book("a.txt", Lines("alpha"));
    const std::string b = Book("b.txt", Lines("beta"));
    Start();
    ASSERT_TRUE(Read(a));
    // The marks are stored only when a is left for b, and under a's path.
    ReadingBook().Book().MarkEntries() = {"5=255?4?", "40=65280?2?"};
    ASSERT_TRUE(Read(b));
    EXPECT_TRUE(ReadingBook().Book().MarkEntries().empty()) << "b has marks of its own: none";
    EXPECT_EQ(state.markFile->Books(), std::vector<std::string>{a});

    ASSERT_TRUE(Read(a));
    EXPECT_EQ(ReadingBook().Book().MarkEntries(),
              (std::vector<std::string>{"5=255?4?", "40=65280?2?"}));
    // Every mark deleted: the book leaves no section behind.
    ReadingBook().Book().MarkEntries().clear();
    ASSERT_TRUE(Read(b));
    EXPECT_TRUE(state.markFile->Books().empty());
}

TEST_F(BookLoadingTest, PreviewsNeverWriteAPositionOrAMark) {
    const std::string a = Book("a.txt", Lines("alpha"));
    const std::string b = Book("b.txt", Lines("beta"));
    Start();
    // Opening with false here shows a preview; the reader is not involved.
    ASSERT_TRUE(explorer->OpenPath(a, false));
    explorer->Preview().TurnPage(2, PageMove::Absolute);
    ASSERT_TRUE(explorer->OpenPath(b, false));
    ASSERT_TRUE(explorer->OpenPath(a, false));
    EXPECT_EQ(explorer->Preview().Title(), a);
    // The earlier page turn in the preview was not remembered.
    EXPECT_EQ(explorer->Preview().Book().StartOffset(), 1);
    EXPECT_TRUE(state.readingPositions.Entries().empty());
    EXPECT_TRUE(state.markFile->Books().empty());
    EXPECT_FALSE(std::filesystem::exists(home + "vmrtags.dat"));
    EXPECT_TRUE(reading->recent.empty());
    EXPECT_LE(explorer->Preview().Lines().TextSize(), 4096 + 2 * 64) << "a preview reads 4 KB";
}

// The regression: the state of the book being left used to be saved before the new file was
// read, so a failed read stored one book's position under the other's name.
TEST_F(BookLoadingTest, AFailedReadChangesNothing) {
    const std::string a = Book("a.txt", Lines("alpha"));
    const std::string b = Book("b.txt", Lines("beta"));
    Start();
    ASSERT_TRUE(Read(a));
    ReadingBook().TurnPage(3, PageMove::Absolute);
    const std::int64_t offset = ReadingBook().Book().StartOffset();
    const std::size_t lines = ReadingBook().Lines().Size();

    // b is listed and selected, then vanishes before it is read.
    explorer->FileList().UpdateFileList();
    ASSERT_TRUE(SelectInList(b));
    std::filesystem::remove(b);
    EXPECT_FALSE(explorer->LoadBook(ReadingBook(), false, false));

    EXPECT_EQ(ReadingBook().Title(), a);
    EXPECT_EQ(ReadingBook().Lines().Size(), lines);
    EXPECT_EQ(ReadingBook().Book().StartOffset(), offset);
    EXPECT_EQ(explorer->CurrentFile(), a);
    EXPECT_TRUE(state.readingPositions.Entries().empty()) << "nothing stored under any name";
    EXPECT_TRUE(state.markFile->Books().empty());
}

TEST_F(BookLoadingTest, AnotherBookIsOpenedOnlyOnceTheReaderAllowsItOverAnUnsavedEdit) {
    const std::string a = Book("a.txt", Lines("alpha"));
    const std::string b = Book("b.txt", Lines("beta"));
    Start();
    ASSERT_TRUE(Read(a));
    reading->allowClose = false;
    // The reader is asked once, refuses, and a stays open.
    EXPECT_FALSE(explorer->OpenPath(b, false));
    EXPECT_EQ(ReadingBook().Title(), a);
    EXPECT_EQ(reading->queries, 1);
    reading->allowClose = true;
    EXPECT_TRUE(Read(b));
    EXPECT_EQ(ReadingBook().Title(), b);
}

TEST_F(BookLoadingTest, APathThatIsGoneLeavesTheListWhereItWas) {
    const std::string a = Book("a.txt", Lines("alpha"));
    Start();
    ASSERT_TRUE(explorer->OpenPath(a, false));
    const QString folder = explorer->FileList().Directory();
    const std::string lastfile = state.general.lastfile;

    // The folder "nowhere" does not exist, so the path cannot be found.
    const std::string gone = dir.Path().string() + "/nowhere/x.txt";
    EXPECT_FALSE(explorer->OpenPath(gone, false));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Information");
    EXPECT_EQ(dialogs.messages[0].text, "File " + gone + " not found!");
    EXPECT_EQ(explorer->FileList().Directory(), folder);
    ASSERT_NE(explorer->SelectedEntry(), nullptr);
    EXPECT_EQ(explorer->SelectedEntry()->Path().toStdString(), a);
    EXPECT_EQ(explorer->CurrentFile(), a);
    EXPECT_EQ(state.general.lastfile, lastfile);

    // With true, the same failure shows no message.
    EXPECT_FALSE(explorer->OpenPath(gone, true));
    EXPECT_EQ(dialogs.messages.size(), 1u) << "silent";
}

TEST_F(BookLoadingTest, AnArchiveMemberPathOpensTheArchiveFolderWithTheMemberSelected) {
    Start();
    const std::string zip = books + "shelf.zip";
    testing::WriteZip(zip, {{"sub/inner.txt", Lines("inner", 20)}, {"top.txt", "top"}});
    // "|" joins the archive path and the member path inside it.
    const std::string member = zip + "|sub/inner.txt";
    ASSERT_TRUE(explorer->OpenPath(member, false));
    // The list shows the member's own folder inside the archive.
    EXPECT_EQ(explorer->FileList().Directory().toStdString(), zip + "|sub/");
    ASSERT_NE(explorer->SelectedEntry(), nullptr);
    EXPECT_EQ(explorer->SelectedEntry()->Path().toStdString(), member);
    EXPECT_EQ(explorer->Preview().Lines().Line(0), "inner 0");

    // The reader goes to it from another book: it opens for reading, with the member's name.
    ASSERT_TRUE(Read(Book("a.txt", Lines("alpha"))));
    ASSERT_TRUE(Read(member));
    EXPECT_EQ(ReadingBook().Title(), member);
    EXPECT_EQ(ReadingBook().Lines().Line(1), "inner 1");
}

TEST_F(BookLoadingTest, TenThousandBytesArePreparedAtOnceAndOneMoreInTheBackground) {
    // 100 lines of 100 bytes come to exactly 10000 bytes, which is prepared at once; one byte more
    // is prepared on a thread.
    const std::string line(98, 'x');  // 100 bytes with CR LF
    std::string small;
    for (int i = 0; i < 100; ++i) {
        small += line + "\r\n";
    }
    ASSERT_EQ(small.size(), 10000u);
    const std::string at = Book("small.txt", small);
    const std::string over = Book("over.txt", small + "y");
    Start();
    state.general.autosort = false;  // the lines as they are, not rejoined into paragraphs
    ASSERT_TRUE(explorer->OpenPath(at, true));
    ASSERT_TRUE(explorer->OpenForReading());
    EXPECT_FALSE(ReadingBook().Book().Threaded());
    EXPECT_EQ(ReadingBook().Lines().Size(), 100u) << "there without waiting";

    // With the reader already open, OpenPath loads the book straight into it.
    ASSERT_TRUE(explorer->OpenPath(over, true));
    EXPECT_TRUE(ReadingBook().Book().Threaded());
    WaitForPreparation();
    EXPECT_EQ(ReadingBook().Lines().Size(), 101u);
    EXPECT_EQ(ReadingBook().Lines().Line(100), "y");
}

// A book longer than what is read before the window answers: its form is found from the start
// of the file, the rest is read on in the background, and the reading position still holds.
TEST_F(BookLoadingTest, ABookLongerThanItsHeadIsReadOnInTheBackground) {
    std::string text;
    // Lines are added until the UTF-8 text is at least 3 MiB; the book file is then converted to
    // UTF-16LE.
    for (int i = 0; text.size() < 3 * 1024 * 1024; ++i) {
        text += "\xE4\xB8\xAD " + std::to_string(i) + "\r\n";  // 中 i
    }
    const std::string book = Book("wide.txt", test::IconvText(text, "UTF-16LE"));
    Start();
    state.general.autosort = false;
    // The stored offset is far into the book, so it can be reached only once the background read
    // has gone on past the head.
    state.readingPositions.Remember(book, 2000000);
    ASSERT_TRUE(Read(book));
    EXPECT_TRUE(ReadingBook().Book().Threaded());
    EXPECT_EQ(ReadingBook().GetBookEncoding(), BookEncoding::Utf16Le);
    // TextSize equals the UTF-8 size, so the book's text is counted after decoding to UTF-8, not
    // in its UTF-16 file bytes.
    EXPECT_EQ(ReadingBook().Lines().TextSize(), static_cast<std::int64_t>(text.size()));
    EXPECT_EQ(ReadingBook().Lines().Line(0), "\xE4\xB8\xAD 0");
    EXPECT_EQ(ReadingBook().Book().StartOffset(), 2000000);
    EXPECT_TRUE(*TextPreparation::Shared()->RawText() == text) << "read again from the file";
}

// The automatic GB2312/Big5 conversion is for GBK and Big5 books: a UTF-8 book's bytes are no
// GB or Big5 pairs and come through it untouched, whichever way it is set.
TEST_F(BookLoadingTest, TheAutomaticGbBig5ConversionLeavesAUnicodeBookAlone) {
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += "\xE4\xB8\xAD\xE5\x9B\xBD\xE4\xBA\xBA\xE7\x9A\x84\xE4\xB9\xA6 " +
                std::to_string(i) + "\r\n";  // 中国人的书 i
    }
    const std::string book = Book("utf8.txt", text);
    Start();
    state.general.autosort = false;
    // Both non-zero settings of gbbig5 are checked.
    for (const int setting : {1, 2}) {
        SCOPED_TRACE(setting);
        state.general.gbbig5 = setting;
        ASSERT_TRUE(Read(book));
        EXPECT_EQ(ReadingBook().GetBookEncoding(), BookEncoding::Utf8);
        ASSERT_EQ(ReadingBook().Lines().Size(), 200u);
        EXPECT_EQ(ReadingBook().Lines().Line(7),
                  "\xE4\xB8\xAD\xE5\x9B\xBD\xE4\xBA\xBA\xE7\x9A\x84\xE4\xB9\xA6 7");
    }
}

TEST_F(BookLoadingTest, AFolderOpenedWhileReadingBringsTheExplorerBack) {
    const std::string a = Book("a.txt", Lines("alpha"));
    std::filesystem::create_directories(books + "more");
    Start();
    ASSERT_TRUE(Read(a));
    ASSERT_FALSE(explorer->isVisible());
    // Opening a folder returns false, stops reading and shows the explorer again, after one
    // question about unsaved changes.
    EXPECT_FALSE(explorer->OpenPath(books + "more", false));
    EXPECT_TRUE(explorer->isVisible());
    EXPECT_FALSE(state.readingActive);
    EXPECT_EQ(reading->queries, 1) << "asked about unsaved changes first";
}

TEST_F(BookLoadingTest, TheMarkFileKeepsItsLastHundredBooksWhenTheExplorerGoes) {
    {
        MarkFile marks(home + "vmrtags.dat");
        // Book 0 is stored first, so it is the one dropped when the limit of 100 is applied.
        for (int i = 0; i < 101; ++i) {
            ASSERT_TRUE(marks.Store("/books/" + std::to_string(i) + ".txt", {"1=255?1?"}));
        }
    }
    Start();
    // The explorer goes first and the mark file after it; the trim to 100 is seen on reopening the
    // file.
    explorer.reset();
    state.markFile.reset();
    const std::vector<std::string> kept = MarkFile(home + "vmrtags.dat").Books();
    ASSERT_EQ(kept.size(), 100u);
    EXPECT_EQ(kept.front(), "/books/1.txt");
    EXPECT_EQ(kept.back(), "/books/100.txt");
}

TEST_F(BookLoadingTest, TheSchemeReachesBothBooksAndTheReadingBookAlone) {
    dir.Write("data/Vellumar.dat",
              "[general]\nface=1\nSpeedTime=600\nSpeedMode=1\nfontsmooth=0\n"
              "[face1]\npapercolor=255\nlinespace=7\nshowpagecnt=0\nshowtitle=0\n"
              "margintop=11\nbookfont=Serif,1,0,-18,1,0,0,0\n");
    Start();
    for (TVMBook* book : {&explorer->Preview(), &ReadingBook()}) {
        EXPECT_EQ(book->PaperColor(), 255u);
        EXPECT_EQ(book->LineSpace(), 7);
        EXPECT_EQ(book->MarginTop(), 11);
        EXPECT_FALSE(book->FontSmooth());
        EXPECT_EQ(book->Font().family, "Serif");
        EXPECT_TRUE(book->Font().bold);
        EXPECT_TRUE(book->LayoutEnabled());
    }
    // The page count, margin display and timer settings reach the reading book only.
    EXPECT_FALSE(ReadingBook().ShowPageCnt());
    EXPECT_FALSE(ReadingBook().ShowMargin());
    EXPECT_EQ(ReadingBook().TimerInter(), 600);
    // SpeedMode=1 yields tdLine.
    EXPECT_EQ(ReadingBook().TimerDisTp(), TTimerDisTp::tdLine);
    EXPECT_NE(explorer->Preview().TimerInter(), 600) << "the preview keeps its own pace";
}

TEST_F(BookLoadingTest, ABookTooLargeForTheMemoryLeftIsRefusedAndTheBookShownStays) {
    const std::string a = Book("a.txt", Lines("alpha"));
    const std::string b = Book("b.txt", Lines("beta"));
    Start();
    ASSERT_TRUE(Read(a));
    // The budget allows only 100 bytes, which is less than b needs.
    explorer->FileList().State().SetMemoryBudget([] { return std::int64_t{100}; });
    dialogs.messages.clear();
    EXPECT_FALSE(Read(b));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].text.find(b + " is too large to open"), std::string::npos)
        << dialogs.messages[0].text;
    EXPECT_EQ(ReadingBook().Title(), a);
    EXPECT_EQ(reading->caption, a + " - Vellumar");
}

TEST_F(BookLoadingTest, ABookWithABarInItsNameIsReadFromDisk) {
    const std::string odd = Book("odd|name.txt", Lines("odd"));
    // Each file exists on disk under its full name, "|" included, so it is read as a plain file
    // and not as an archive member.
    const std::string zipLike = Book("shelf.zip|inner.txt", Lines("not a member"));
    Start();
    for (const std::string& path : {odd, zipLike}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(Read(path));
        EXPECT_EQ(ReadingBook().Title(), path);
        EXPECT_GT(ReadingBook().Book().PageCount(), 1);
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(BookLoadingTest, APreviewOfAHugeArchiveMemberUnpacksNothing) {
    const std::string zip = books + "bomb.zip";
    testing::WriteZip(zip, {{"zeros.txt", std::string(std::size_t{10} << 20, '0')}});
    Start();
    ArchiveBrowser& archives = explorer->FileList().State().Archives();
    // With these limits, the 10 MiB member can be previewed without being extracted, but it cannot
    // be unpacked whole.
    archives.SetLimits({std::int64_t{1} << 20, std::int64_t{1} << 30, {}});
    dialogs.messages.clear();
    ASSERT_TRUE(explorer->OpenPath(zip + "|zeros.txt", false));
    WaitForPreparation();
    EXPECT_EQ(explorer->Preview().Title(), zip + "|zeros.txt");
    // The preview still has pages while ExtractionCount stays 0.
    EXPECT_GT(explorer->Preview().Book().PageCount(), 0);
    EXPECT_EQ(archives.ExtractionCount(), 0);
    EXPECT_TRUE(dialogs.messages.empty());

    // Read whole, it is refused with a message, and the preview is left as it was.
    EXPECT_FALSE(explorer->OpenForReading());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].text.find("Cannot unpack zeros.txt"), std::string::npos);
    EXPECT_TRUE(explorer->isVisible());
}

}  // namespace
}  // namespace vellumar
