/*
 * Checks MarkFile, which keeps one list of entry strings for each book in a text file. Each book
 * has a section: a "[path]" line, then its entries one per line, in the order they were stored.
 * Store replaces a book's list and moves its section last, and an empty list drops the section.
 * Trim keeps the last hundred sections, so section order decides which books survive. A store
 * keeps what other instances have written to the file, and a failed write gives false with
 * LastError or LastFailure set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "book/MarkFile.h"

namespace vellumar {
namespace {

using Entries = std::vector<std::string>;

TEST(MarkFileTest, StoresEachBooksEntriesInOrderWithRepeatedKeys) {
    testing::TempDir dir;
    const std::string file = (dir.Path() / "vmrtags.dat").string();
    MarkFile marks(file);
    EXPECT_TRUE(marks.EntriesOf("/b/Tang.txt").empty()) << "a missing file is empty";

    // A yellow mark over a blue one that starts at the same byte: both survive a session.
    const Entries tang = {"1201=1?14?penmark", "1201=0?20?penmark", "90=2?3?penmark"};
    // Entries with the same key before '=' stay separate and keep their order; nothing sorts them
    // by key, so 90 stays after 1201.
    ASSERT_TRUE(marks.Store("/b/Tang.txt", tang));
    ASSERT_TRUE(marks.Store("/b/Song.txt", {"5=0?1?penmark"}));
    EXPECT_EQ(testing::ReadAll(file),
              "[/b/Tang.txt]\n1201=1?14?penmark\n1201=0?20?penmark\n90=2?3?penmark\n"
              "[/b/Song.txt]\n5=0?1?penmark\n");

    // A fresh instance reads the file back. Paths match byte for byte, so a change of case finds
    // nothing.
    MarkFile reopened(file);
    EXPECT_EQ(reopened.EntriesOf("/b/Tang.txt"), tang);
    EXPECT_TRUE(reopened.EntriesOf("/B/TANG.TXT").empty()) << "another file on Linux";
    EXPECT_EQ(reopened.EntriesOf("/b/Song.txt"), Entries{"5=0?1?penmark"});
}

TEST(MarkFileTest, StoringMovesTheBookLastAndNoEntriesLeaveNoSection) {
    testing::TempDir dir;
    MarkFile marks((dir.Path() / "vmrtags.dat").string());
    marks.Store("/b/a.txt", {"1=0?1?penmark"});
    marks.Store("/b/b.txt", {"2=0?1?penmark"});
    // Storing a again moves its section after b's, even though a was stored first.
    marks.Store("/b/a.txt", {"3=0?1?penmark"});
    EXPECT_EQ(marks.Books(), (Entries{"/b/b.txt", "/b/a.txt"}));
    EXPECT_EQ(marks.EntriesOf("/b/a.txt"), Entries{"3=0?1?penmark"});
    // An empty list removes b's section entirely, leaving no empty header behind.
    marks.Store("/b/b.txt", {});
    EXPECT_EQ(marks.Books(), Entries{"/b/a.txt"});
    // Another spelling is another file on Linux, with its own section.
    marks.Store("/B/A.txt", {"4=0?1?penmark"});
    EXPECT_EQ(marks.Books(), (Entries{"/b/a.txt", "/B/A.txt"}));
    EXPECT_EQ(marks.EntriesOf("/b/a.txt"), Entries{"3=0?1?penmark"});
}

TEST(MarkFileTest, EntriesThatAreNotNumbersAreReadAndStoredBackUnchanged) {
    testing::TempDir dir;
    auto file = dir.Write("vmrtags.dat",
                          "[/b/x.txt]\r\n"
                          "10=0?4?penmark\r\n"
                          "abc=0?4?penmark\r\n"    // key not a number
                          "11=0?many?penmark\r\n"  // length not a number
                          "12=0\r\n"               // no length
                          "no separator\r\n"
                          "0=1?-3?penmark\r\n"  // numbers, if bad ones: delete-marks clears it
                          "13=2?5?penmark\r\n");
    MarkFile marks(file.string());
    // Every line with an '=' is kept exactly as written, however its parts parse. Only the line
    // with no '=' is left out of the list.
    const Entries all{"10=0?4?penmark", "abc=0?4?penmark", "11=0?many?penmark",
                      "12=0",           "0=1?-3?penmark",  "13=2?5?penmark"};
    EXPECT_EQ(marks.EntriesOf("/b/x.txt"), all);
    // Leaving the book writes its list back: nothing it could not parse may get lost.
    ASSERT_TRUE(marks.Store("/b/x.txt", marks.EntriesOf("/b/x.txt")));
    EXPECT_EQ(MarkFile(file.string()).EntriesOf("/b/x.txt"), all);
}

TEST(MarkFileTest, TrimKeepsTheLastHundredBooks) {
    testing::TempDir dir;
    const std::string file = (dir.Path() / "vmrtags.dat").string();
    std::string text;
    // The file gets 101 sections, oldest first, so the trim should drop /b/1 alone.
    for (int book = 1; book <= 101; ++book) {
        text += "[/b/" + std::to_string(book) + "]\n1=0?1?penmark\n";
    }
    dir.Write("vmrtags.dat", text);
    MarkFile marks(file);
    ASSERT_TRUE(marks.Trim());
    Entries books = marks.Books();
    ASSERT_EQ(books.size(), 100u);
    EXPECT_EQ(books.front(), "/b/2");
    EXPECT_EQ(books.back(), "/b/101");
    EXPECT_EQ(MarkFile(file).Books().size(), 100u) << "written at once";
    // With a hundred books left, a second trim drops nothing.
    ASSERT_TRUE(marks.Trim());
    EXPECT_EQ(marks.Books().size(), 100u);
}

TEST(MarkFileTest, AFailedWriteIsReported) {
    testing::TempDir dir;
    // The directory does not exist, so the write cannot create the file.
    MarkFile marks((dir.Path() / "missing" / "vmrtags.dat").string());
    EXPECT_FALSE(marks.Store("/b/x.txt", {"1=0?1?penmark"}));
    EXPECT_NE(marks.LastError(), "");
}

// Two instances started from the same file store their books in turn: each keeps the other's.
TEST(MarkFileTest, TwoInstancesKeepEachOthersBooks) {
    testing::TempDir dir;
    const std::string file =
        dir.Write("vmrtags.dat", "[/b/old.txt]\n1=0?1?penmark\n[/b/shared.txt]\n2=0?1?penmark\n")
            .string();
    MarkFile first(file);
    MarkFile second(file);
    // Each instance stores after the other has written. Second keeps book1 from first's store, and
    // first's trim keeps second's books. So each write takes in the file's current sections before
    // replacing it, and shared.txt ends last with second's entries.
    ASSERT_TRUE(first.Store("/b/book1.txt", {"5401=0?3?penmark"}));
    ASSERT_TRUE(second.Store("/b/book2.txt", {"77=1?4?penmark"}));
    ASSERT_TRUE(second.Store("/b/shared.txt", {"9=2?1?penmark"}));
    ASSERT_TRUE(first.Trim());
    const MarkFile after(file);
    EXPECT_EQ(after.Books(),
              (Entries{"/b/old.txt", "/b/book1.txt", "/b/book2.txt", "/b/shared.txt"}));
    EXPECT_EQ(after.EntriesOf("/b/book1.txt"), Entries{"5401=0?3?penmark"});
    EXPECT_EQ(after.EntriesOf("/b/shared.txt"), Entries{"9=2?1?penmark"});
    EXPECT_EQ(first.EntriesOf("/b/book2.txt"), Entries{"77=1?4?penmark"}) << "seen by the first";
}

TEST(MarkFileTest, LeavingABookWhoseMarksDidNotChangeDoesNotRewriteTheFile) {
    testing::TempDir dir;
    const auto file =
        dir.Write("vmrtags.dat", "[/b/a.txt]\n1=0?1?penmark\n[/b/b.txt]\n2=0?1?penmark\n");
    // A link to the file as it is now: a rewrite puts another file under the name.
    const auto kept = dir.Path() / "kept.dat";
    std::filesystem::create_hard_link(file, kept);
    auto untouched = [&] { return std::filesystem::equivalent(file, kept); };
    MarkFile marks(file.string());
    // Storing nothing for a book that has no section, or the same list for the book already last,
    // changes nothing and leaves the file where it is.
    ASSERT_TRUE(marks.Store("/b/unmarked.txt", {}));
    ASSERT_TRUE(marks.Store("/b/b.txt", marks.EntriesOf("/b/b.txt")));
    EXPECT_TRUE(untouched());
    // Leaving an older book moves its section last: the order is what the trim keeps.
    ASSERT_TRUE(marks.Store("/b/a.txt", marks.EntriesOf("/b/a.txt")));
    EXPECT_FALSE(untouched());
    EXPECT_EQ(MarkFile(file.string()).Books(), (Entries{"/b/b.txt", "/b/a.txt"}));
}

TEST(MarkFileTest, AFileWithLinesThatAreNoEntriesIsKeptAsBak) {
    testing::TempDir dir;
    const std::string text =
        "[/b/x.txt]\n10=0?4?penmark\nno separator\n[/b/y.txt]\n1=0?1?penmark\n";
    const auto file = dir.Write("vmrtags.dat", text);
    MarkFile marks(file.string());
    // The "no separator" line counts as unreadable. Before the first store rewrites the file, the
    // file's text as it was goes to vmrtags.dat.bak, and y's section survives the rewrite.
    EXPECT_TRUE(marks.HadUnreadableLines());
    ASSERT_TRUE(marks.Store("/b/x.txt", marks.EntriesOf("/b/x.txt")));
    EXPECT_EQ(testing::ReadAll(dir.Path() / "vmrtags.dat.bak"), text);
    EXPECT_EQ(MarkFile(file.string()).EntriesOf("/b/y.txt"), Entries{"1=0?1?penmark"});
}

TEST(MarkFileTest, AReadOnlyFileIsLeftAlone) {
    testing::TempDir dir;
    const auto file = dir.Write("vmrtags.dat", "[/b/x.txt]\n1=0?1?penmark\n");
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    MarkFile marks(file.string());
    // With only read permission, removing x's section fails as ReadOnly and the file keeps its
    // text.
    EXPECT_FALSE(marks.Store("/b/x.txt", {}));
    EXPECT_EQ(marks.LastFailure(), WriteFailure::ReadOnly);
    EXPECT_EQ(testing::ReadAll(file), "[/b/x.txt]\n1=0?1?penmark\n");
}

}  // namespace
}  // namespace vellumar
