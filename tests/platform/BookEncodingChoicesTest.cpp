/*
 * Tests for BookEncodingChoices, which remembers an encoding per book path in a text file of
 * "NAME<TAB>path" lines with the newest first. Remember writes the file on every call and returns
 * empty text on success. A missing encoding forgets the path, and Find looks a path up in what the
 * object holds. Loading skips lines it cannot parse, and the first save after such a load keeps a
 * .bak of the original. The list is capped at kMaxEntries, and the menu and GB/Big5 helpers are
 * checked here too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "platform/AtomicFile.h"
#include "platform/BookEncodingChoices.h"

namespace vellumar {
namespace {

using testing::ReadAll;
using testing::TempDir;

TEST(BookEncodingChoicesTest, ARememberedChoiceIsFoundOnTheNextLoad) {
    TempDir dir;
    const std::string file = (dir.Path() / BookEncodingChoices::kFileName).string();
    {
        BookEncodingChoices choices(file);
        EXPECT_EQ(choices.Find("/books/a.txt"), std::nullopt);
        EXPECT_EQ(choices.Remember("/books/a.txt", BookEncoding::Big5), "");
        EXPECT_EQ(choices.Remember("/books/b.txt", BookEncoding::Utf16Le), "");
        EXPECT_EQ(choices.Remember("/books/a.txt", BookEncoding::Gb18030), "");
    }
    // Remembering a again replaces its old line and moves it to the top, so each path has one
    // line, newest first.
    EXPECT_EQ(ReadAll(file), "GB18030\t/books/a.txt\nUTF-16LE\t/books/b.txt\n");
    BookEncodingChoices later(file);
    EXPECT_EQ(later.Find("/books/a.txt"), BookEncoding::Gb18030);
    EXPECT_EQ(later.Find("/books/A.txt"), std::nullopt);  // names are case-sensitive
    // "Auto" forgets the choice.
    EXPECT_EQ(later.Remember("/books/a.txt", std::nullopt), "");
    EXPECT_EQ(BookEncodingChoices(file).Find("/books/a.txt"), std::nullopt);
}

TEST(BookEncodingChoicesTest, KeepsTheNewestEntriesAndSkipsWhatItCannotRead) {
    TempDir dir;
    // The tab-less line and the unknown KOI8-R name are skipped. For the duplicate, the earlier
    // line wins because the file is newest first.
    std::string text = "no tab here\nKOI8-R\t/x.txt\nUTF-8\t/dup.txt\nBig5\t/dup.txt\n";
    const std::string file = dir.Write("encodings.dat", text).string();
    BookEncodingChoices choices(file);
    ASSERT_EQ(choices.Entries().size(), 1u);
    EXPECT_EQ(choices.Find("/dup.txt"), BookEncoding::Utf8);

    // After kMaxEntries + 5 saves, the newest is /book504, so the cap is 500 here. Together with
    // /dup.txt that makes 506 entries, and the six oldest fall off, /dup.txt among them.
    for (std::size_t i = 0; i < BookEncodingChoices::kMaxEntries + 5; ++i) {
        ASSERT_EQ(choices.Remember("/book" + std::to_string(i), BookEncoding::Gbk), "");
    }
    EXPECT_EQ(choices.Entries().size(), BookEncodingChoices::kMaxEntries);
    EXPECT_EQ(choices.Entries().front().first, "/book504");
    EXPECT_EQ(choices.Find("/dup.txt"), std::nullopt);  // the oldest fell off
    // A path holding a newline would break the one-line-per-entry format, so it is refused with
    // error text.
    EXPECT_NE(choices.Remember("/two\nlines.txt", BookEncoding::Gbk), "");
}

// Two instances started from the same file choose in turn: each keeps the other's choices.
TEST(BookEncodingChoicesTest, TwoInstancesKeepEachOthersChoices) {
    // The expected file shows that each save merges what the other instance wrote. The second
    // instance's book2 survives the first's later save, /auto.txt stays forgotten, and the first
    // object's Find sees book2.
    TempDir dir;
    const std::string file =
        dir.Write("encodings.dat", "Big5\t/old.txt\nGBK\t/auto.txt\nUTF-8\t/shared.txt\n").string();
    BookEncodingChoices first(file);
    BookEncodingChoices second(file);
    EXPECT_EQ(first.Remember("/book1.txt", BookEncoding::Big5), "");
    EXPECT_EQ(second.Remember("/book2.txt", BookEncoding::Utf16Le), "");
    EXPECT_EQ(second.Remember("/auto.txt", std::nullopt), "");
    EXPECT_EQ(first.Remember("/shared.txt", BookEncoding::Gb18030), "");
    EXPECT_EQ(ReadAll(file),
              "GB18030\t/shared.txt\nBig5\t/book1.txt\nUTF-16LE\t/book2.txt\nBig5\t/old.txt\n");
    EXPECT_EQ(first.Find("/book2.txt"), BookEncoding::Utf16Le) << "the first sees the second's";
    EXPECT_EQ(first.Find("/auto.txt"), std::nullopt);
}

TEST(BookEncodingChoicesTest, DamagedLinesNeitherPushChoicesOutNorGoUnkept) {
    TempDir dir;
    // Three damaged lines: no tab, an unknown name, and an empty path.
    std::string text = "no tab here\nKOI8-R\t/future.txt\nBig5\t\n";
    for (std::size_t i = 0; i < BookEncodingChoices::kMaxEntries; ++i) {
        text += "GBK\t/book" + std::to_string(i) + "\n";
    }
    const std::string file = dir.Write("encodings.dat", text).string();
    BookEncodingChoices choices(file);
    EXPECT_TRUE(choices.HadUnreadableLines());
    // The damaged lines do not count toward the cap, so all 500 good entries load, including
    // /book499, the oldest.
    EXPECT_EQ(choices.Entries().size(), BookEncodingChoices::kMaxEntries);
    EXPECT_EQ(choices.Find("/book499"), BookEncoding::Gbk) << "the last choice keeps its place";
    EXPECT_EQ(choices.Remember("/book0", BookEncoding::Big5), "");
    // Because the load met unreadable lines, the first save keeps the original text, damaged lines
    // included, in a .bak.
    EXPECT_EQ(ReadAll(dir.Path() / "encodings.dat.bak"), text);

    const std::string clean = dir.Write("clean.dat", "Big5\t/a.txt\n").string();
    BookEncodingChoices fine(clean);
    EXPECT_FALSE(fine.HadUnreadableLines());
    EXPECT_EQ(fine.Remember("/b.txt", BookEncoding::Gbk), "");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "clean.dat.bak"));
}

// A failed save still updates the object in memory, so the choice holds for the session while the
// read-only file stays as it was.
TEST(BookEncodingChoicesTest, AReadOnlyFileIsLeftAlone) {
    TempDir dir;
    const auto file = dir.Write("encodings.dat", "Big5\t/a.txt\n");
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    BookEncodingChoices choices(file.string());
    const std::string error = choices.Remember("/b.txt", BookEncoding::Gbk);
    EXPECT_TRUE(IsReadOnlyError(error)) << error;
    EXPECT_EQ(ReadAll(file), "Big5\t/a.txt\n");
    EXPECT_EQ(choices.Find("/b.txt"), BookEncoding::Gbk) << "kept for this session";
}

TEST(BookEncodingChoicesTest, TheMenuChecksAutoOrTheRememberedEncoding) {
    // The menu is "Auto" followed by one item per encoding, and exactly one item is checked.
    std::vector<EncodingMenuItem> automatic = EncodingMenu(std::nullopt);
    ASSERT_EQ(automatic.size(), AllBookEncodings().size() + 1);
    EXPECT_EQ(automatic[0].caption, "Auto");
    EXPECT_TRUE(automatic[0].checked);
    std::vector<EncodingMenuItem> big5 = EncodingMenu(BookEncoding::Big5);
    for (const EncodingMenuItem& item : big5) {
        EXPECT_EQ(item.checked, item.caption == "Big5") << item.caption;
    }
}

// Only GBK and Big5 books get the GB/Big5 commands, and EncodingAfterGbBig5(true) gives Big5.
TEST(BookEncodingChoicesTest, GbBig5CommandsApplyToGbkAndBig5BooksOnly) {
    for (BookEncoding encoding : AllBookEncodings()) {
        const bool expected = encoding == BookEncoding::Gbk || encoding == BookEncoding::Big5;
        EXPECT_EQ(GbBig5CommandsApply(encoding), expected) << BookEncodingName(encoding);
    }
    EXPECT_EQ(EncodingAfterGbBig5(true), BookEncoding::Big5);
}

}  // namespace
}  // namespace vellumar
