/*
 * Simulates two program instances sharing one favourites or bookmarks file. Each instance loads
 * through its own TreeFile or BookmarkFile, edits its copy and saves. SaveIfModified merges
 * whatever the file gained since that instance loaded it with the instance's own changes, writes
 * the result, and leaves the in-memory tree or list matching the file. The cases cover additions,
 * deletions, renames, moves into new folders, an edit against a deletion and bookmark reordering.
 * They check the re-read file and, in places, the saving instance's own copy and node ids.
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

// Same walk as in the file tests but without the folder "/" marker, so merge results compare by
// name and depth only.
std::vector<std::string> Shape(CollectionTree& tree) {
    std::vector<std::string> shape;
    for (TreeNode* node : tree.InOrder()) {
        shape.push_back(std::string(static_cast<std::size_t>(node->Level()), '>') +
                        node->spec.name);
    }
    return shape;
}

// Looks only at direct children. On a miss it records a test failure and returns the folder
// itself, so the calling case goes on without a null reference.
TreeNode& Child(TreeNode& folder, const std::string& name) {
    for (const auto& child : folder.Children()) {
        if (child->spec.name == name) {
            return *child;
        }
    }
    ADD_FAILURE() << "no " << name;
    return folder;
}

// Two instances of the program, each with the favourites as it read them at its start.
// As the card manager keeps an edited card: the node's data, then the tree marked changed.
void EditData(CollectionTree& tree, const std::string& name) {
    // Assigning spec.data bypasses the tree's editing methods, so the tree is marked changed by
    // hand. Without that, SaveIfModified would treat it as unchanged and write nothing.
    Child(tree.Root(), name).spec.data = "/edited";
    tree.SetModified(true);
}

// Starting file: a folder F holding "in F", then the root entries a and b.
constexpr char kStart[] =
    "Favorite?0?1?Favorite\n\tF?0?1?Favorite\n\t\tin F?2?2?/f\n\ta?2?2?/a\n\tb?2?2?/b\n";

// Two instances of the program, each with the favourites as it read them at its start.
class TwoInstancesTest : public ::testing::Test {
protected:
    std::string Path() const { return (dir.Path() / kFavoriteFile).string(); }
    // Loads a third, independent copy straight from disk, showing what both saves left behind.
    CollectionTree Reread() const { return LoadFavorites(Path()); }
    void Save(TreeFile& file, CollectionTree& tree) {
        EXPECT_EQ(file.SaveIfModified(tree, FoldedNameLess), "");
    }

    TempDir dir;
    // Members initialise in declaration order: the temporary directory, then the starting file,
    // then both file handles, then both trees loaded from the same text. Moving these lines around
    // would load before the file exists.
    std::filesystem::path start = dir.Write(kFavoriteFile, kStart);
    TreeFile oneFile = FavoritesFile(Path());
    TreeFile twoFile = FavoritesFile(Path());
    CollectionTree one = oneFile.Load();
    CollectionTree two = twoFile.Load();
};

TEST_F(TwoInstancesTest, BothAdditionsAreKept) {
    one.Add(one.Root(), FavoriteSpec("from one", "/1"));
    two.Add(Child(two.Root(), "F"), FavoriteSpec("from two", "/2"));
    Save(oneFile, one);
    Save(twoFile, two);
    CollectionTree file = Reread();
    // Sorted with folders first, then names compared without case, at every level, so "from two"
    // lands before "in F" inside F.
    const std::vector<std::string> both{"Favorite", ">F", ">>from two", ">>in F",
                                        ">a",       ">b", ">from one"};
    EXPECT_EQ(Shape(file), both);
    EXPECT_EQ(Shape(two), both);  // the second sees the first's favourite once it has written
}

TEST_F(TwoInstancesTest, ADeletionAndAnAdditionBothSurvive) {
    one.Remove(Child(one.Root(), "a"));
    two.Add(two.Root(), FavoriteSpec("c", "/c"));
    Save(oneFile, one);
    Save(twoFile, two);
    CollectionTree file = Reread();
    // The entry "a" removed by the first instance stays gone after the second, which never saw the
    // removal, writes.
    EXPECT_EQ(Shape(file), (std::vector<std::string>{"Favorite", ">F", ">>in F", ">b", ">c"}));

    // Either order of writing gives the same file.
    one.Add(one.Root(), FavoriteSpec("d", "/d"));
    Save(oneFile, one);
    // The first instance's own tree picks up "c" from the second while keeping its deletion of
    // "a".
    EXPECT_EQ(Shape(one), (std::vector<std::string>{"Favorite", ">F", ">>in F", ">b", ">c", ">d"}));
}

// Each row: what the first instance does, what the second does, the file after both wrote
// (first, then second).
TEST_F(TwoInstancesTest, ChangesOfBothApplyOnTopOfEachOther) {
    // Each case holds the first instance's edit, the second's edit and the expected file shape,
    // with the two functions applied to separate trees.
    struct Case {
        const char* what;
        void (*first)(CollectionTree&);
        void (*second)(CollectionTree&);
        std::vector<std::string> file;
    } cases[] = {
        {"rename and add",
         [](CollectionTree& t) { t.Rename(Child(t.Root(), "a"), "renamed"); },
         [](CollectionTree& t) { t.Add(t.Root(), FavoriteSpec("c", "/c")); },
         {"Favorite", ">F", ">>in F", ">b", ">c", ">renamed"}},
        {"move into a new folder and add beside",
         [](CollectionTree& t) {
             TreeNode& folder = t.Add(t.Root(), FavoriteFolderSpec("G"));
             t.Move(Child(t.Root(), "a"), folder);
         },
         [](CollectionTree& t) { t.Add(t.Root(), FavoriteSpec("c", "/c")); },
         {"Favorite", ">F", ">>in F", ">G", ">>a", ">b", ">c"}},
        {"a change wins over the other's deletion",
         [](CollectionTree& t) { EditData(t, "a"); },
         [](CollectionTree& t) { t.Remove(Child(t.Root(), "a")); },
         {"Favorite", ">F", ">>in F", ">a", ">b"}},
        {"a change written after the other's deletion comes back",
         [](CollectionTree& t) { t.Remove(Child(t.Root(), "a")); },
         [](CollectionTree& t) { EditData(t, "a"); },
         {"Favorite", ">F", ">>in F", ">a", ">b"}},
        {"an entry added into a folder the other deleted moves up",
         [](CollectionTree& t) { t.Remove(Child(t.Root(), "F")); },
         [](CollectionTree& t) { t.Add(Child(t.Root(), "F"), FavoriteSpec("new in F", "/n")); },
         {"Favorite", ">a", ">b", ">new in F"}},
        {"both delete the same entry",
         [](CollectionTree& t) { t.Remove(Child(t.Root(), "b")); },
         [](CollectionTree& t) { t.Remove(Child(t.Root(), "b")); },
         {"Favorite", ">F", ">>in F", ">a"}},
    };
    for (const Case& c : cases) {
        // The starting text is written again and both instances reloaded for every case, so no
        // case sees another's result.
        dir.Write(kFavoriteFile, kStart);
        TreeFile firstFile = FavoritesFile(Path());
        TreeFile secondFile = FavoritesFile(Path());
        CollectionTree first = firstFile.Load();
        CollectionTree second = secondFile.Load();
        c.first(first);
        c.second(second);
        Save(firstFile, first);
        Save(secondFile, second);
        CollectionTree file = Reread();
        EXPECT_EQ(Shape(file), c.file) << c.what;
    }
}

// Merging on save replaces the tree's contents, yet nodes the instance already had keep their
// Id(). Find therefore still reaches the renamed node.
TEST_F(TwoInstancesTest, ACardEditedBySecondWhileTheFirstAddsKeepsBoth) {
    // The merged tree keeps the ids of the run's own nodes, so the views keep their selection.
    TreeNode& a = Child(one.Root(), "a");
    const std::uint64_t id = a.Id();
    two.Add(two.Root(), FavoriteSpec("c", "/c"));
    Save(twoFile, two);
    one.Rename(a, "a2");
    Save(oneFile, one);
    ASSERT_NE(one.Find(id), nullptr);
    EXPECT_EQ(one.Find(id)->spec.name, "a2");
    EXPECT_EQ(Shape(one),
              (std::vector<std::string>{"Favorite", ">F", ">>in F", ">a2", ">b", ">c"}));
    // After the merge and write the tree matches the file, so it is no longer modified.
    EXPECT_FALSE(one.Modified());
}

Bookmark Mark(std::string name) {
    // A full five-field row whose file path is built from the name, e.g. "c" gives "/c.txt".
    return {name, "/" + name + ".txt", "1", "0%", "t"};
}

std::vector<std::string> Names(const BookmarkList& list) {
    std::vector<std::string> names;
    for (const Bookmark& row : list.Rows()) {
        names.push_back(row.name);
    }
    return names;
}

// The starting list is built by adding c, b and a, and Add puts each new row first, so it reads a,
// b, c. Remove(1) drops b. MoveDown(0) swaps a and b. MoveUp(2) lifts c above b, so merging it
// over the first's addition of "one" gives one, a, c, b.
TEST(BookmarkMerge, TwoInstancesKeepEachOthersBookmarks) {
    struct Case {
        const char* what;
        void (*first)(BookmarkList&);
        void (*second)(BookmarkList&);
        std::vector<std::string> file;
    } cases[] = {
        {"both add",
         [](BookmarkList& l) { l.Add(Mark("one")); },
         [](BookmarkList& l) { l.Add(Mark("two")); },
         {"two", "one", "a", "b", "c"}},
        {"one deletes, the other adds",
         [](BookmarkList& l) { l.Remove(1); },
         [](BookmarkList& l) { l.Add(Mark("two")); },
         {"two", "a", "c"}},
        {"one reorders, the other adds",
         [](BookmarkList& l) { l.MoveDown(0); },
         [](BookmarkList& l) { l.Add(Mark("two")); },
         {"two", "b", "a", "c"}},
        {"the other reorders after one added",
         [](BookmarkList& l) { l.Add(Mark("one")); },
         [](BookmarkList& l) { l.MoveUp(2); },
         {"one", "a", "c", "b"}},
        {"both delete the last",
         [](BookmarkList& l) { l.Remove(2); },
         [](BookmarkList& l) { l.Remove(2); },
         {"a", "b"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = (dir.Path() / kBookmarkFile).string();
        BookmarkList start;
        for (const char* name : {"c", "b", "a"}) {
            start.Add(Mark(name));
        }
        dir.Write(kBookmarkFile, start.Format());
        BookmarkFile firstFile(path);
        BookmarkFile secondFile(path);
        BookmarkList first = firstFile.Load();
        BookmarkList second = secondFile.Load();
        c.first(first);
        c.second(second);
        EXPECT_EQ(firstFile.SaveIfModified(first), "") << c.what;
        EXPECT_EQ(secondFile.SaveIfModified(second), "") << c.what;
        EXPECT_EQ(Names(LoadBookmarks(path)), c.file) << c.what;
        // The second instance saved last, so its list already matches the file.
        EXPECT_EQ(Names(second), c.file) << c.what;
    }
}

// Removing the only row writes the single empty five-field row, which reads Clean. The list itself
// reports empty.
TEST(BookmarkMerge, DeletingEveryBookmarkLeavesTheEmptyLine) {
    TempDir dir;
    const std::string path = (dir.Path() / kBookmarkFile).string();
    dir.Write(kBookmarkFile, "a?/a.txt?1?0%?t\n");
    BookmarkFile file(path);
    BookmarkList list = file.Load();
    list.Remove(0);
    EXPECT_EQ(file.SaveIfModified(list), "");
    EXPECT_EQ(ReadAll(path), "????\n");
    EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
}  // namespace vellumar
