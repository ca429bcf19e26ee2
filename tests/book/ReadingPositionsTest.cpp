#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "book/ReadingPositions.h"

namespace vellumar {
namespace {

TEST(ReadingPositionsTest, RemembersOffsetsAndForgetsBooksLeftAtTheStart) {
    ReadingPositions list;
    EXPECT_TRUE(list.Remember("/books/Tang.txt", 5000));
    EXPECT_EQ(list.OffsetOf("/books/Tang.txt"), 5000);
    EXPECT_EQ(list.OffsetOf("/BOOKS/tang.TXT"), 1) << "another file on Linux";
    EXPECT_EQ(list.OffsetOf("/books/other.txt"), 1);
    EXPECT_TRUE(list.Remember("/Books/TANG.txt", 1));
    EXPECT_EQ(list.Entries().size(), 1u) << "leaving another file keeps this one's line";
    EXPECT_TRUE(list.Remember("/books/Tang.txt", 1));
    EXPECT_TRUE(list.Entries().empty());
    EXPECT_EQ(list.OffsetOf("/books/Tang.txt"), 1);
    EXPECT_FALSE(list.Remember("", 10));
    EXPECT_FALSE(list.Remember("/books/two\nlines.txt", 10)) << "would inject a line";
    EXPECT_TRUE(list.Entries().empty());
}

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
    ASSERT_EQ(list.Save(file), "");
    EXPECT_EQ(testing::ReadAll(file), "/b/first.txt=12\n/b/a=b.txt=77\n");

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
    EXPECT_EQ(testing::ReadAll(file),
              "/b/ok.txt=40\n/b/word.txt=abc\n/b/neg.txt=-3\n/B/OK.TXT=50\n/b/last.txt=9\n");
    loaded.Remember("/b/word.txt", 8);
    ASSERT_EQ(loaded.Save(file), "");
    EXPECT_EQ(testing::ReadAll(file),
              "/b/ok.txt=40\n/b/word.txt=8\n/b/neg.txt=-3\n/B/OK.TXT=50\n/b/last.txt=9\n");
}

TEST(ReadingPositionsTest, AFailedSaveReportsIt) {
    testing::TempDir dir;
    ReadingPositions list;
    list.Remember("/b/x.txt", 5);
    EXPECT_NE(list.Save((dir.Path() / "missing" / "bookmarks.dat").string()), "");
}

}  // namespace
}  // namespace vellumar
