/*
 * Checks how collection files come through damage. A CollectionTree parses tab-indented lines of
 * "?"-separated fields, reports Clean, Repaired or NoLines, and formats itself back, while a
 * BookmarkList does the same for flat five-field rows. Each parse test compares the resulting
 * shape, then formats, re-parses and re-formats to show that written text reads back Clean and
 * unchanged. The DataFilesTest fixture puts real files in a temporary directory and drives
 * TreeFile and BookmarkFile through Load and then SaveIfModified. SaveIfModified returns an empty
 * string on success and copies a damaged file to ".bak" before its first rewrite.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "collections/CollectionFiles.h"

namespace vellumar {
namespace {

using testing::ReadAll;
using testing::TempDir;

// The same value goes to RootCardRecord and CardsFile, so the card records built by the test and
// the root the loader makes agree.
constexpr CardDate kToday{2026, 12, 12};

// The tree as text: ">" per level, "/" after a folder's name.
std::vector<std::string> Shape(CollectionTree& tree) {
    // Walks InOrder, where a parent comes before its children, and prefixes each name with Level()
    // copies of '>'. The root is level 0, so the clean case gives "Favorite/", ">A/", ">>a", ">b".
    std::vector<std::string> shape;
    for (TreeNode* node : tree.InOrder()) {
        // The cast turns Level() into the count type the std::string fill constructor takes.
        shape.push_back(std::string(static_cast<std::size_t>(node->Level()), '>') +
                        node->spec.name + (node->IsFolder() ? "/" : ""));
    }
    return shape;
}

// No line that cannot be read is the cause of losing another, and what is written reads back
// cleanly and the same.
TEST(CollectionTreeFile, NoDamagedLineLosesAnother) {
    // Each line is name?image?selectedImage?data with one leading TAB per level. In the cases,
    // folders carry 0?1 and entries 2?2, so "\t\ta?2?2?/a" is the entry "a" two levels down with
    // data "/a". A line nested deeper than its parent allows is hung one level below that parent,
    // and its own children follow it. A second top-level line becomes a folder under the root.
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> shape;
        ParseOutcome outcome;
    } cases[] = {
        {"clean",
         "Favorite?0?1?Favorite\n\tA?0?1?Favorite\n\t\ta?2?2?/a\n\tb?2?2?/b\n",
         {"Favorite/", ">A/", ">>a", ">b"},
         ParseOutcome::Clean},
        {"CRLF",
         "Favorite?0?1?Favorite\r\n\tA?0?1?Favorite\r\n\t\ta?2?2?/a\r\n\tb?2?2?/b\r\n",
         {"Favorite/", ">A/", ">>a", ">b"},
         ParseOutcome::Clean},
        {"blank lines",
         "Favorite?0?1?Favorite\n\n\t\n\ta?2?2?/a\n",
         {"Favorite/", ">a"},
         ParseOutcome::Clean},
        {"root image not a number",
         "Favorite?x?1?Favorite\n\ta?2?2?/a\n\tb?2?2?/b\n",
         {"Favorite/", ">a", ">b"},
         ParseOutcome::Repaired},
        {"root with a leading TAB",
         "\tFavorite?0?1?Favorite\n\t\ta?2?2?/a\n\t\tb?2?2?/b\n",
         {"Favorite/", ">a", ">b"},
         ParseOutcome::Repaired},
        {"root that is an entry",
         "Favorite?2?2?/x\n\ta?2?2?/a\n",
         {"Favorite/", ">a"},
         ParseOutcome::Repaired},
        {"damaged folder in the middle",
         "Favorite?0?1?Favorite\n\tA?zz?1?Favorite\n\t\ta?2?2?/a\n\tb?2?x?/b\n",
         {"Favorite/", ">A/", ">>a", ">b"},
         ParseOutcome::Repaired},
        {"line without fields",
         "Favorite?0?1?Favorite\n\tno fields\n\t\ta?2?2?/a\n\tb?2?2?/b\n",
         {"Favorite/", ">no fields/", ">>a", ">b"},
         ParseOutcome::Repaired},
        {"line deeper than allowed keeps what is below it",
         "Favorite?0?1?Favorite\n\tA?0?1?Favorite\n\t\t\t\tdeep?0?1?Favorite\n"
         "\t\t\t\t\tunder?2?2?/u\n\tb?2?2?/b\n",
         {"Favorite/", ">A/", ">>deep/", ">>>under", ">b"},
         ParseOutcome::Repaired},
        {"name that is not UTF-8",
         "Favorite?0?1?Favorite\n\t\xCA\xE9?2?2?/a\n\tb?2?2?/b\n",
         {"Favorite/", ">书", ">b"},
         ParseOutcome::Repaired},
        {"second top-level line keeps what is below it",
         "Favorite?0?1?Favorite\n\ta?2?2?/a\nOther?0?1?Favorite\n\tb?2?2?/b\n",
         {"Favorite/", ">a", ">Other/", ">>b"},
         ParseOutcome::Repaired},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh tree whose root is "designed". The expected shapes show
        // that Parse puts the file's own root in its place.
        CollectionTree tree(FavoriteFolderSpec("designed"));
        EXPECT_EQ(tree.Parse(c.text), c.outcome) << c.what;
        EXPECT_EQ(Shape(tree), c.shape) << c.what;
        // Repairing while parsing does not mark the tree modified, so loading a damaged file never
        // causes a write by itself.
        EXPECT_FALSE(tree.Modified()) << c.what;

        // The formatted text must re-parse Clean and format to the same bytes. Any repair is
        // therefore settled in what gets written and is not reported again on the next read.
        const std::string written = tree.Format();
        CollectionTree back(FavoriteFolderSpec("designed"));
        EXPECT_EQ(back.Parse(written), ParseOutcome::Clean) << c.what;
        EXPECT_EQ(back.Format(), written) << c.what;
    }
}

// Bad numeric fields fall back to defaults without dropping the line. Data is everything after the
// third "?", so "/p?q" keeps its own separator. A line cut short after its image reads as
// selectedImage 2 with empty data.
TEST(CollectionTreeFile, DamagedFieldsKeepTheRestOfTheLine) {
    CollectionTree tree(FavoriteFolderSpec("designed"));
    tree.Parse("Favorite?x?1?Favorite\n\tbook?2?bad?/p?q\n\tshort?2\n");
    // The root's unreadable image reads back as the folder default, the same spec a clean
    // "Favorite?0?1?Favorite" line gives.
    EXPECT_EQ(tree.Root().spec, FavoriteFolderSpec("Favorite"));
    ASSERT_EQ(tree.Root().Children().size(), 2u);
    EXPECT_EQ(tree.Root().Children()[0]->spec, FavoriteSpec("book", "/p?q"));
    EXPECT_EQ(tree.Root().Children()[1]->spec, (NodeSpec{"short", 2, 2, ""}));
}

TEST(CollectionTreeFile, NothingToReadKeepsTheDesignedRoot) {
    // Text made only of line breaks and TABs counts as no lines at all. The root passed to the
    // constructor is kept and formats as a single line.
    for (const char* text : {"", "\n\n", "\r\n\t\n"}) {
        CollectionTree tree(FavoriteFolderSpec("Favorite"));
        EXPECT_EQ(tree.Parse(text), ParseOutcome::NoLines);
        EXPECT_EQ(tree.Format(), "Favorite?0?1?Favorite\n");
    }
}

TEST(BookmarkListFile, ReportsLinesThatDoNotComeBackAsWritten) {
    struct Case {
        std::string text;
        std::size_t rows;
        ParseOutcome outcome;
    } cases[] = {
        {"", 1, ParseOutcome::NoLines},
        {"????\n", 1, ParseOutcome::Clean},
        {"a?/a.txt?1?0%?x\r\nb?/b.txt?2?5%?y\r\n", 2, ParseOutcome::Clean},
        {"a?/a.txt?1?0%?x\nshort?/q.txt\nb?/b.txt?2?5%?y\n", 3, ParseOutcome::Repaired},
        {"\xCA\xE9?/a.txt?1?0%?x\nb?/b.txt?2?5%?y\n", 2, ParseOutcome::Repaired},
    };
    for (const Case& c : cases) {
        BookmarkList list;
        EXPECT_EQ(list.Read(c.text), c.outcome) << c.text;
        EXPECT_EQ(list.Size(), c.rows) << c.text;
        BookmarkList back;
        const std::string written = list.Format();
        // Written text may read back as Clean or NoLines, but it must never need repair again.
        EXPECT_NE(back.Read(written), ParseOutcome::Repaired) << c.text;
        EXPECT_EQ(back.Format(), written) << c.text;
    }
}

class DataFilesTest : public ::testing::Test {
protected:
    // Joins a file name onto the fixture's temporary directory, which the TempDir member owns for
    // the whole test.
    std::string PathOf(const char* name) const { return (dir.Path() / name).string(); }
    bool Exists(const std::string& path) const { return std::filesystem::exists(path); }

    TempDir dir;
};

TEST_F(DataFilesTest, ADamagedFileIsKeptAsBakBeforeItsFirstRewriteOnly) {
    // The same formatted root record is used as data for the root, the folder's card and later
    // additions, so every line of the expected file can be built from it.
    const std::string record = FormatCardRecord(RootCardRecord(kToday));
    // The root's image field "x" is the only damage in this file.
    const std::string damaged =
        "Cards?x?1?" + record + "\n\tType?0?1?New Type\n\t\tcard?2?2?" + record + "\n";
    dir.Write(kCardFile, damaged);
    const std::string path = PathOf(kCardFile);
    TreeFile file = CardsFile(path, kToday);
    CollectionTree tree = file.Load();
    EXPECT_EQ(Shape(tree), (std::vector<std::string>{"Cards/", ">Type/", ">>card"}));
    EXPECT_FALSE(Exists(path + ".bak"));  // reading alone writes nothing

    // Add marks the tree modified, which is what lets SaveIfModified write at all.
    tree.Add(tree.Root(), CardSpec("new", record));
    EXPECT_EQ(file.SaveIfModified(tree, FoldedNameLess), "");
    // The backup holds the damaged bytes exactly as read, taken before the rewrite.
    EXPECT_EQ(ReadAll(path + ".bak"), damaged);
    // The rewrite repairs the root image to 0 and keeps the folder before the new card, the order
    // FoldedNameLess gives.
    EXPECT_EQ(ReadAll(path), "Cards?0?1?" + record + "\n\tType?0?1?New Type\n\t\tcard?2?2?" +
                                 record + "\n\tnew?2?2?" + record + "\n");

    // Once a run: a file damaged again later is repaired without replacing the first copy.
    dir.Write(kCardFile, "\t" + ReadAll(path));
    // Saving again merges the re-damaged file with the tree. The shape afterwards shows the file's
    // contents plus both additions.
    tree.Add(tree.Root(), CardSpec("newer", record));
    EXPECT_EQ(file.SaveIfModified(tree, FoldedNameLess), "");
    EXPECT_EQ(ReadAll(path + ".bak"), damaged);
    EXPECT_EQ(Shape(tree),
              (std::vector<std::string>{"Cards/", ">Type/", ">>card", ">new", ">newer"}));
}

TEST_F(DataFilesTest, ACleanFileGetsNoBak) {
    const std::string path = PathOf(kFavoriteFile);
    dir.Write(kFavoriteFile, "Favorite?0?1?Favorite\n\tkept?2?2?/k\n");
    TreeFile file = FavoritesFile(path);
    CollectionTree tree = file.Load();
    // Nothing has changed, so the save returns success and leaves the file untouched.
    EXPECT_EQ(file.SaveIfModified(tree, FoldedNameLess), "");
    EXPECT_EQ(ReadAll(path), "Favorite?0?1?Favorite\n\tkept?2?2?/k\n");  // unchanged: unwritten

    tree.Add(tree.Root(), FavoriteSpec("new", "/n"));
    EXPECT_EQ(file.SaveIfModified(tree, FoldedNameLess), "");
    EXPECT_EQ(ReadAll(path), "Favorite?0?1?Favorite\n\tkept?2?2?/k\n\tnew?2?2?/n\n");
    // A successful save clears the modified mark.
    EXPECT_FALSE(tree.Modified());
    EXPECT_FALSE(Exists(path + ".bak"));

    const std::string marks = PathOf(kBookmarkFile);
    // A file that reads Clean gives no backup even when a rewrite follows.
    dir.Write(kBookmarkFile, "a?/a.txt?1?0%?x\n");
    BookmarkFile bookmarks(marks);
    BookmarkList list = bookmarks.Load();
    list.Add({"b", "/b.txt", "2", "5%", "y"});
    EXPECT_EQ(bookmarks.SaveIfModified(list), "");
    EXPECT_FALSE(Exists(marks + ".bak"));
}

// A two-field row makes the bookmark file damaged, so its first rewrite leaves a backup.
TEST_F(DataFilesTest, ADamagedBookmarkFileIsKeptAsBak) {
    const std::string path = PathOf(kBookmarkFile);
    dir.Write(kBookmarkFile, "a?/a.txt?1?0%?x\nshort?/q.txt\n");
    BookmarkFile file(path);
    BookmarkList list = file.Load();
    list.Add({"b", "/b.txt", "2", "5%", "y"});
    EXPECT_EQ(file.SaveIfModified(list), "");
    EXPECT_EQ(ReadAll(path + ".bak"), "a?/a.txt?1?0%?x\nshort?/q.txt\n");
    // Add puts the new row first. The short row is written padded to five fields, which is why the
    // rewritten file differs from the backup.
    EXPECT_EQ(ReadAll(path), "b?/b.txt?2?5%?y\na?/a.txt?1?0%?x\nshort?/q.txt???\n");
}

// Copying the backup fails, so the save reports an error, the damaged file stays as it was, and
// the tree stays modified so a later save can try again.
TEST_F(DataFilesTest, ABakThatCannotBeWrittenStopsTheRewrite) {
    const std::string path = PathOf(kFavoriteFile);
    const std::string damaged = "\tFavorite?0?1?Favorite\n\t\tkept?2?2?/k\n";
    dir.Write(kFavoriteFile, damaged);
    // A non-empty directory stands at the backup path, so no file can be copied there.
    std::filesystem::create_directory(path + ".bak");  // in the way of the copy
    std::filesystem::create_directory(path + ".bak/x");
    TreeFile file = FavoritesFile(path);
    CollectionTree tree = file.Load();
    tree.Add(tree.Root(), FavoriteSpec("new", "/n"));
    EXPECT_NE(file.SaveIfModified(tree, FoldedNameLess), "");
    EXPECT_EQ(ReadAll(path), damaged);
    EXPECT_TRUE(tree.Modified());
}

}  // namespace
}  // namespace vellumar
