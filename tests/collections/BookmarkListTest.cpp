/*
 * Tests that BookmarkList puts new rows on top, stores an emptied list as one row of four bare
 * separators, and refuses moves past either end. It also checks that Format and Parse round-trip
 * fields split by ?, that BookmarkFile writes only a modified list, and covers DefaultBookmarkName
 * and PercentText.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "TempDir.h"
#include "collections/BookmarkList.h"
#include "collections/CollectionFiles.h"

namespace vellumar {
namespace {

using testing::ReadAll;
using testing::TempDir;

Bookmark Mark(std::string name, std::string file = "/b.txt") {
    return {std::move(name), std::move(file), "10", "5%", "text"};
}

TEST(BookmarkList, AddingFillsTheEmptyRowThenPushesDown) {
    BookmarkList list;
    EXPECT_TRUE(list.IsEmpty());
    list.Add(Mark("first"));
    ASSERT_EQ(list.Size(), 1u);
    list.Add(Mark("second"));
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list.Rows()[0].name, "second");
    EXPECT_EQ(list.Rows()[1].name, "first");
}

TEST(BookmarkList, ABookmarkWithAnEmptyNameIsNeverOverwritten) {
    BookmarkList list;
    list.Add(Mark(""));
    list.Add(Mark("named"));
    ASSERT_EQ(list.Size(), 2u);
    // Row 1 is the empty-named mark, kept as a real row instead of being reused as the empty slot.
    EXPECT_EQ(list.Rows()[1].file, "/b.txt");
}

TEST(BookmarkList, DeletingTheOnlyBookmarkLeavesAnEmptyRowStoredAsFourMarks) {
    BookmarkList list;
    list.Add(Mark("only"));
    EXPECT_TRUE(list.Remove(0));
    EXPECT_TRUE(list.IsEmpty());
    // Five empty fields give four separators, and parsing that line yields an empty list again.
    EXPECT_EQ(list.Format(), "????\n");
    EXPECT_TRUE(BookmarkList::Parse(list.Format()).IsEmpty());
    EXPECT_FALSE(list.Remove(0));
}

TEST(BookmarkList, MovesStopAtTheEnds) {
    BookmarkList list;
    list.Add(Mark("c"));
    list.Add(Mark("b"));
    list.Add(Mark("a"));
    list.SetModified(false);
    // Rows are a, b, c here; refused moves, out of range included, leave Modified false. The two
    // moves then turn a, b, c into b, a, c and then b, c, a.
    EXPECT_FALSE(list.MoveUp(0));
    EXPECT_FALSE(list.MoveDown(2));
    EXPECT_FALSE(list.MoveDown(7));
    EXPECT_FALSE(list.Modified());
    EXPECT_TRUE(list.MoveDown(0));
    EXPECT_TRUE(list.MoveUp(2));
    EXPECT_EQ(list.Rows()[0].name, "b");
    EXPECT_EQ(list.Rows()[1].name, "c");
    EXPECT_EQ(list.Rows()[2].name, "a");
    EXPECT_TRUE(list.Remove(1));
    EXPECT_EQ(list.Rows()[1].name, "a");
}

TEST(BookmarkListFile, AwkwardFieldsComeBack) {
    BookmarkList list;
    list.Add({"tab\tand\nbreak", "/books/what?.txt", "1234", "56%", "who? why?5?6%?"});
    list.Add({"archive", "/a.zip|dir/x?1?2%?y.txt", "7", "8%", "plain"});
    list.Add({"书", "/\xCA\xE9.txt", "1", "0%", ""});

    // Rows return newest first; the tab and break in the name come back as spaces, while ? inside
    // the file and last field survive.
    BookmarkList back = BookmarkList::Parse(list.Format());
    ASSERT_EQ(back.Size(), 3u);
    EXPECT_EQ(back.Rows()[2],
              (Bookmark{"tab and break", "/books/what?.txt", "1234", "56%", "who? why?5?6%?"}));
    // A path holding the numbers' own pattern is the one form that cannot be told apart.
    EXPECT_EQ(back.Rows()[1].file, "/a.zip|dir/x");
    EXPECT_EQ(back.Rows()[0], (Bookmark{"书", "/\xCA\xE9.txt", "1", "0%", ""}));
}

TEST(BookmarkListFile, ReadsShortLinesCrLfAndCodePageNames) {
    BookmarkList list = BookmarkList::Parse(
        "\xCA\xE9?/p.txt?12?3%?line\r\n"
        "short?/q.txt\r\n"
        "\r\n"
        "????\n");
    // A code-page name is read into UTF-8, and a two-field line gets empty later fields. The blank
    // line and the four-mark row add nothing.
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list.Rows()[0], (Bookmark{"书", "/p.txt", "12", "3%", "line"}));
    EXPECT_EQ(list.Rows()[1], (Bookmark{"short", "/q.txt", "", "", ""}));
    EXPECT_FALSE(list.Modified());
}

TEST(BookmarkListFile, WrittenOnlyWhenChanged) {
    TempDir dir;
    const std::string path = (dir.Path() / kBookmarkFile).string();
    EXPECT_TRUE(LoadBookmarks(path).IsEmpty());
    dir.Write(kBookmarkFile, "a?/a.txt?1?0%?x\nnot rewritten\n");
    BookmarkFile file(path);
    BookmarkList list = file.Load();
    EXPECT_EQ(file.SaveIfModified(list), "");
    EXPECT_EQ(ReadAll(path), "a?/a.txt?1?0%?x\nnot rewritten\n");
    // The unchanged list left the file alone; after the move, both rows are written, the
    // separator-less line now as a name with four empty fields.
    list.MoveDown(0);
    EXPECT_EQ(file.SaveIfModified(list), "");
    EXPECT_EQ(ReadAll(path), "not rewritten????\na?/a.txt?1?0%?x\n");
}

TEST(DefaultBookmarkName, CutsTheExtensionOrAddsTheMark) {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    // tm_mon counts from 0, so 11 is December; the suffix is two-digit year, month, day, hour,
    // minute and second.
    when.tm_mon = 11;
    when.tm_mday = 3;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 7;
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"/books/novel.txt", "novel-261203090507"},
        {"/books/readme", "readme书签-261203090507"},
        {"/books/a.zip|dir/poems.old.txt", "poems.old-261203090507"},
        {"/books/\xCA\xE9.txt", "书-261203090507"},
        {"/v1.2/readme", "readme书签-261203090507"},
    };
    // Only the file name's last dot counts, after any folder or |; a name without one, even under
    // a dotted folder, gets the fixed mark.
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultBookmarkName(c.path, when), c.name) << c.path;
    }
}

TEST(PercentText, IsIntegerPercentAndZeroWithoutPages) {
    // The percent is truncated, so 1 of 3 gives 33, and zero pages give 0%.
    EXPECT_EQ(PercentText(1, 3), "33%");
    EXPECT_EQ(PercentText(3, 3), "100%");
    EXPECT_EQ(PercentText(1, 0), "0%");
}

}  // namespace
}  // namespace vellumar
