/*
 * Exercises CollectionTree without the merge logic: the Format/Parse round trip of names and data
 * holding the line format's own separators, sorting, the rules for Move, PlaceFor, Before and
 * Remove, and the default roots LoadFavorites and LoadCards give when their files are missing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "collections/CollectionFiles.h"
#include "collections/CollectionTree.h"

namespace vellumar {
namespace {

using testing::ReadAll;
using testing::TempDir;

// Depth-marked names in InOrder, with '>' repeated Level() times.
std::vector<std::string> NamesInOrder(CollectionTree& tree) {
    std::vector<std::string> names;
    for (TreeNode* node : tree.InOrder()) {
        names.push_back(std::string(static_cast<std::size_t>(node->Level()), '>') +
                        node->spec.name);
    }
    return names;
}

// TAB, CR and LF in a name are written as spaces, so "two\r\nlines" comes back with two spaces and
// "Tab\there" with one. A leading blank survives. "?" and "|" in data survive because data is the
// last field.
TEST(CollectionTreeFile, AwkwardNamesAndPathsComeBackFromTheFile) {
    CollectionTree tree(FavoriteFolderSpec("Favorite"));
    TreeNode& folder = tree.Add(tree.Root(), FavoriteFolderSpec("Tab\there"));
    tree.Add(folder, FavoriteSpec("two\r\nlines", "/books/who?what.txt"));
    tree.Add(folder, FavoriteSpec(" leading blank", "/a.zip|sub/b ? c.txt"));
    tree.Add(tree.Root(), FavoriteSpec("书经", "/books/\xCA\xE9.txt"));  // GBK bytes in a path

    CollectionTree back(FavoriteFolderSpec("x"));
    ASSERT_EQ(back.Parse(tree.Format()), ParseOutcome::Clean);
    EXPECT_EQ(NamesInOrder(back), (std::vector<std::string>{"Favorite", ">Tab here", ">>two  lines",
                                                            ">> leading blank", ">书经"}));
    // InOrder follows insertion order: root, folder, its two entries, then the root's entry.
    std::vector<TreeNode*> nodes = back.InOrder();
    EXPECT_EQ(nodes[2]->spec.data, "/books/who?what.txt");
    EXPECT_EQ(nodes[3]->spec.data, "/a.zip|sub/b ? c.txt");
    EXPECT_EQ(nodes[4]->spec.data, "/books/\xCA\xE9.txt");
    // Folders read back with images 0 and 1, entries with image 2.
    EXPECT_EQ(nodes[1]->spec.image, 0);
    EXPECT_EQ(nodes[1]->spec.selectedImage, 1);
    EXPECT_EQ(nodes[2]->spec.image, 2);
    // Both trees format identically, so the text is stable after one round trip.
    EXPECT_EQ(tree.Format(), back.Format());
}

TEST(CollectionTreeFile, ReadsCrLfAndANameInTheRunningCodePage) {
    CollectionTree tree(FavoriteFolderSpec("x"));
    // 书 in GBK: read, and reported, since writing it back gives other bytes.
    ASSERT_EQ(tree.Parse("Favorite?0?1?Favorite\r\n\t\xCA\xE9?2?2?/p\r\n"), ParseOutcome::Repaired);
    ASSERT_EQ(tree.Root().Children().size(), 1u);
    EXPECT_EQ(tree.Root().Children()[0]->spec.name, "书");
    EXPECT_EQ(tree.Root().Children()[0]->spec.data, "/p");
    // Even the converted name does not mark the tree modified.
    EXPECT_FALSE(tree.Modified());
}

TEST(CollectionTree, SortsFoldersFirstThenNamesWithoutCase) {
    CollectionTree tree(FavoriteFolderSpec("Favorite"));
    TreeNode& inner = tree.Add(tree.Root(), FavoriteFolderSpec("m"));
    tree.Add(inner, FavoriteSpec("b", "/b"));
    tree.Add(inner, FavoriteSpec("A", "/a"));
    tree.Add(tree.Root(), FavoriteSpec("b", "/b"));
    tree.Add(tree.Root(), FavoriteSpec("A", "/a"));
    tree.Add(tree.Root(), FavoriteFolderSpec("z"));
    // Sort applies FoldedNameLess within each folder and puts folders ahead of entries. "A"
    // therefore precedes "b" at both levels, and folder "z" precedes entry "A".
    tree.Sort(FoldedNameLess);
    EXPECT_EQ(NamesInOrder(tree),
              (std::vector<std::string>{"Favorite", ">m", ">>A", ">>b", ">z", ">A", ">b"}));
}

TEST(CollectionTree, OnlyFoldersTakeDropsAndTheRootNeverMoves) {
    CollectionTree tree(FavoriteFolderSpec("Favorite"));
    TreeNode& outer = tree.Add(tree.Root(), FavoriteFolderSpec("outer"));
    TreeNode& inner = tree.Add(outer, FavoriteFolderSpec("inner"));
    TreeNode& book = tree.Add(tree.Root(), FavoriteSpec("book", "/b"));
    // Add marked the tree modified, so the mark is cleared here and the refused moves below can be
    // checked for leaving it alone.
    tree.SetModified(false);

    // Refused moves: the root as source, an entry as target, a target inside the source, and a
    // node into itself. Each returns false.
    EXPECT_FALSE(tree.Move(tree.Root(), outer));
    EXPECT_FALSE(tree.Move(outer, book));   // an entry is no folder
    EXPECT_FALSE(tree.Move(outer, inner));  // not inside itself
    EXPECT_FALSE(tree.Move(outer, outer));
    EXPECT_FALSE(tree.Modified());

    EXPECT_TRUE(tree.Move(book, inner));
    EXPECT_TRUE(tree.Modified());
    EXPECT_EQ(book.Parent(), &inner);
    EXPECT_EQ(NamesInOrder(tree),
              (std::vector<std::string>{"Favorite", ">outer", ">>inner", ">>>book"}));
}

TEST(CollectionTree, PlacesNewNodesBesideAnEntryAndInsideAFolder) {
    CollectionTree tree(FavoriteFolderSpec("Favorite"));
    TreeNode& folder = tree.Add(tree.Root(), FavoriteFolderSpec("f"));
    TreeNode& book = tree.Add(folder, FavoriteSpec("book", "/b"));
    // PlaceFor gives an entry's parent folder and a folder itself, so new nodes go beside an entry
    // and inside a folder.
    EXPECT_EQ(&tree.PlaceFor(book), &folder);
    EXPECT_EQ(&tree.PlaceFor(folder), &folder);
    EXPECT_EQ(&tree.PlaceFor(tree.Root()), &tree.Root());
    // Before gives the node just ahead in InOrder, and null for the root.
    EXPECT_EQ(tree.Before(book), &folder);
    EXPECT_EQ(tree.Before(tree.Root()), nullptr);
    EXPECT_FALSE(tree.Remove(tree.Root()));
    // Removing a folder takes its entries with it, leaving only the root.
    EXPECT_TRUE(tree.Remove(folder));
    EXPECT_EQ(tree.InOrder().size(), 1u);
}

TEST(CollectionFiles, MissingFilesGiveTheDesignedRoots) {
    TempDir dir;
    CollectionTree favorites = LoadFavorites((dir.Path() / kFavoriteFile).string());
    EXPECT_EQ(favorites.Format(), "Favorite?0?1?Favorite\n");
    CollectionTree cards = LoadCards((dir.Path() / kCardFile).string(), {2026, 12, 12});
    // The date passed here differs from the one given to LoadCards, so the date check can only
    // pass with the date LoadCards wrote into the root record.
    CardRecord root = ParseCardRecord(cards.Root().spec.data, {1999, 1, 1});
    EXPECT_EQ(cards.Root().spec.name, "Cards");
    EXPECT_EQ(root.content, "Book Cards Tree Root.\nCannot be deleted.");
    EXPECT_EQ(root.date, (CardDate{2026, 12, 12}));
    EXPECT_FALSE(favorites.Modified());
    EXPECT_FALSE(cards.Modified());
}

}  // namespace
}  // namespace vellumar
