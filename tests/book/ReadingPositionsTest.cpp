/*
 * Tests ReadingPositions, a list of at most thirty book paths with byte offsets, newest first.
 * Remember adds, updates or, for offset 1 (the book's start), drops an entry, and OffsetOf answers
 * 1 for any book not listed. Load reads "path=offset" lines and skips damaged ones. Save writes
 * the list merged with what the file holds at that moment, so two running instances keep each
 * other's books. Save returns an empty string on success and an error message otherwise.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "book/ReadingPositions.h"
#include "platform/AtomicFile.h"

namespace vellumar {
namespace {

TEST(ReadingPositionsTest, RemembersOffsetsAndForgetsBooksLeftAtTheStart) {
    ReadingPositions list;
    EXPECT_TRUE(list.Remember("/books/Tang.txt", 5000));
    EXPECT_EQ(list.OffsetOf("/books/Tang.txt"), 5000);
    // Paths are compared byte for byte, so a different spelling of letters is another book.
    EXPECT_EQ(list.OffsetOf("/BOOKS/tang.TXT"), 1) << "another file on Linux";
    EXPECT_EQ(list.OffsetOf("/books/other.txt"), 1);
    EXPECT_TRUE(list.Remember("/Books/TANG.txt", 1));
    EXPECT_EQ(list.Entries().size(), 1u) << "leaving another file keeps this one's line";
    EXPECT_TRUE(list.Remember("/books/Tang.txt", 1));
    EXPECT_TRUE(list.Entries().empty());
    EXPECT_EQ(list.OffsetOf("/books/Tang.txt"), 1);
    // An empty path or one containing a newline is refused, and the list stays as it was.
    EXPECT_FALSE(list.Remember("", 10));
    EXPECT_FALSE(list.Remember("/books/two\nlines.txt", 10)) << "would inject a line";
    EXPECT_TRUE(list.Entries().empty());
}

// Thirty-one books go in, so /b/1, the oldest, is the one dropped.
TEST(ReadingPositionsTest, NewBooksGoOnTopAndTheThirtyFirstFallsOut) {
    ReadingPositions list;
    for (int book = 1; book <= 31; ++book) {
        list.Remember("/b/" + std::to_string(book), 100 + book);
    }
    ASSERT_EQ(list.Entries().size(), 30u);
    EXPECT_EQ(list.Entries().front().path, "/b/31");
    EXPECT_EQ(list.Entries().back().path, "/b/2");
    EXPECT_EQ(list.OffsetOf("/b/1"), 1);
    // A book already listed keeps its place when its offset changes.
    list.Remember("/b/10", 999);
    // Book n sits at index 31 - n, so /b/10 stays at index 21 after its offset changes.
    EXPECT_EQ(list.Entries()[21].path, "/b/10");
    EXPECT_EQ(list.Entries()[21].offset, 999);
}

TEST(ReadingPositionsTest, SavesAndLoadsKeepingValuesThatAreNotNumbers) {
    testing::TempDir dir;
    const std::string file = (dir.Path() / "bookmarks.dat").string();
    EXPECT_TRUE(ReadingPositions::Load(file).Entries().empty()) << "a missing file is no error";

    ReadingPositions list;
    list.Remember("/b/a=b.txt", 77);  // "=" in a path
    list.Remember("/b/first.txt", 12);
    // Save writes the newest entry first, and the "=" inside the path is written as it is.
    ASSERT_EQ(list.Save(file), "");
    EXPECT_EQ(testing::ReadAll(file), "/b/first.txt=12\n/b/a=b.txt=77\n");

    // Of these lines, "no separator" and "=5" are unreadable, the second /b/ok.txt line is a
    // duplicate, and the carriage returns are trimmed. That leaves five entries: ok, word, neg, OK
    // and last.
    dir.Write("bookmarks.dat",
              "/b/ok.txt=40\r\nno separator\n/b/word.txt=abc\n=5\n/b/neg.txt=-3\n"
              "/B/OK.TXT=50\n/b/ok.txt=60\n/b/last.txt=9\r\r\n");
    ReadingPositions loaded = ReadingPositions::Load(file);
    ASSERT_EQ(loaded.Entries().size(), 5u);
    EXPECT_EQ(loaded.OffsetOf("/b/ok.txt"), 40) << "the first of two lines wins";
    EXPECT_EQ(loaded.OffsetOf("/B/OK.TXT"), 50) << "another spelling is another file";
    EXPECT_EQ(loaded.OffsetOf("/b/word.txt"), 1);
    EXPECT_EQ(loaded.OffsetOf("/b/neg.txt"), 1);
    EXPECT_EQ(loaded.OffsetOf("/b/last.txt"), 9);
    // Lines whose values are not offsets are written back as they were, until the book moves.
    ASSERT_EQ(loaded.Save(file), "");
    // Skipped lines are not written back, and every line now ends with a bare newline.
    EXPECT_EQ(testing::ReadAll(file),
              "/b/ok.txt=40\n/b/word.txt=abc\n/b/neg.txt=-3\n/B/OK.TXT=50\n/b/last.txt=9\n");
    // Giving the book an offset replaces its kept text in place, without moving the entry.
    loaded.Remember("/b/word.txt", 8);
    ASSERT_EQ(loaded.Save(file), "");
    EXPECT_EQ(testing::ReadAll(file),
              "/b/ok.txt=40\n/b/word.txt=8\n/b/neg.txt=-3\n/B/OK.TXT=50\n/b/last.txt=9\n");
}

TEST(ReadingPositionsTest, AFailedSaveReportsIt) {
    testing::TempDir dir;
    ReadingPositions list;
    list.Remember("/b/x.txt", 5);
    // The folder "missing" does not exist, so the write fails and a message comes back.
    EXPECT_NE(list.Save((dir.Path() / "missing" / "bookmarks.dat").string()), "");
}

// Splits the text at each newline and drops the newline itself.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find('\n', pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

// Two instances started from the same file: each one's save keeps what the other stored.
TEST(ReadingPositionsTest, TwoInstancesKeepEachOthersPositions) {
    testing::TempDir dir;
    const std::string file =
        dir.Write("bookmarks.dat", "/b/shared.txt=300\n/b/gone.txt=40\n/b/old.txt=20\n").string();
    ReadingPositions first = ReadingPositions::Load(file);
    ReadingPositions second = ReadingPositions::Load(file);

    first.Remember("/b/book1.txt", 5401);
    first.Remember("/b/shared.txt", 310);  // moved on: keeps its place
    second.Remember("/b/book2.txt", 777);
    second.Remember("/b/gone.txt", 1);  // left at its start: no line
    second.Remember("/b/shared.txt", 999);

    ASSERT_EQ(first.Save(file), "");
    ASSERT_EQ(second.Save(file), "");
    // The second save puts that run's own book first, then merges the file the first instance
    // wrote. The shared entry takes the second instance's 999, and /b/gone.txt is dropped because
    // that run left it at its start.
    EXPECT_EQ(Lines(testing::ReadAll(file)),
              (std::vector<std::string>{"/b/book2.txt=777", "/b/book1.txt=5401",
                                        "/b/shared.txt=999", "/b/old.txt=20"}));
    // The first instance saving again (at a later exit) keeps the second's lines as they are.
    ASSERT_EQ(first.Save(file), "");
    EXPECT_EQ(ReadingPositions::Load(file).OffsetOf("/b/book2.txt"), 777);
    EXPECT_EQ(ReadingPositions::Load(file).OffsetOf("/b/shared.txt"), 310);
    EXPECT_EQ(ReadingPositions::Load(file).OffsetOf("/b/gone.txt"), 1);
}

TEST(ReadingPositionsTest, TheMergedListKeepsThirtyWithThisRunsBooksFirst) {
    testing::TempDir dir;
    std::string stored;
    for (int book = 1; book <= 30; ++book) {
        stored += "/file/" + std::to_string(book) + "=" + std::to_string(100 + book) + "\n";
    }
    const std::string file = dir.Write("bookmarks.dat", stored).string();
    ReadingPositions run = ReadingPositions::Load(file);
    run.Remember("/run/a", 50);
    run.Remember("/run/b", 60);
    ASSERT_EQ(run.Save(file), "");
    const ReadingPositions saved = ReadingPositions::Load(file);
    // Thirty stored books plus two from this run make 32, trimmed to kMaxBooks. The trim drops
    // /file/29 and /file/30 from the end.
    ASSERT_EQ(saved.Entries().size(), ReadingPositions::kMaxBooks);
    EXPECT_EQ(saved.Entries()[0].path, "/run/b");
    EXPECT_EQ(saved.Entries()[1].path, "/run/a");
    EXPECT_EQ(saved.Entries()[2].path, "/file/1");
    EXPECT_EQ(saved.Entries().back().path, "/file/28");
}

TEST(ReadingPositionsTest, DamagedLinesNeitherPushBooksOutNorGoUnkept) {
    testing::TempDir dir;
    std::string stored = "no separator\n=5\n";
    for (int book = 1; book <= 30; ++book) {
        stored += "/b/" + std::to_string(book) + "=" + std::to_string(100 + book) + "\n";
    }
    stored += "/b/1=7\n";  // repeated: the first line counts
    const std::string file = dir.Write("bookmarks.dat", stored).string();
    ReadingPositions list = ReadingPositions::Load(file);
    // The flag is set by the "no separator" and "=5" lines, but those lines are not counted among
    // the thirty books.
    EXPECT_TRUE(list.HadUnreadableLines());
    ASSERT_EQ(list.Entries().size(), 30u) << "the damaged lines take no book's place";
    EXPECT_EQ(list.OffsetOf("/b/30"), 130);
    EXPECT_EQ(list.OffsetOf("/b/1"), 101);
    ASSERT_EQ(list.Save(file), "");
    // Because the loaded file had unreadable lines, Save first copies its old content unchanged to
    // a .bak file beside it.
    EXPECT_EQ(testing::ReadAll(dir.Path() / "bookmarks.dat.bak"), stored);
    EXPECT_FALSE(ReadingPositions::Load(file).HadUnreadableLines());

    const std::string clean = dir.Write("clean.dat", "/b/x=5\n\n").string();
    // An empty line is skipped without setting the flag, so no backup is made later.
    EXPECT_FALSE(ReadingPositions::Load(clean).HadUnreadableLines()) << "a blank line is no damage";
    ASSERT_EQ(ReadingPositions::Load(clean).Save(clean), "");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "clean.dat.bak"));
}

TEST(ReadingPositionsTest, AReadOnlyListIsLeftAlone) {
    testing::TempDir dir;
    const auto file = dir.Write("bookmarks.dat", "/b/x.txt=5\n");
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    ReadingPositions list = ReadingPositions::Load(file.string());
    list.Remember("/b/y.txt", 9);
    const std::string error = list.Save(file.string());
    // A write-protected file gives an error that IsReadOnlyError recognises, and the file is left
    // untouched.
    EXPECT_TRUE(IsReadOnlyError(error)) << error;
    EXPECT_EQ(testing::ReadAll(file), "/b/x.txt=5\n");
}

}  // namespace
}  // namespace vellumar
