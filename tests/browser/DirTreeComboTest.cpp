/*
 * Drives the folder tree combo box and its link to a file list view through real folders in a
 * temporary directory. The tree starts at a "Drives" root and reads each folder's sub-folders only
 * when a path is walked, so the tests select paths and then look at the nodes. A list and a combo
 * link both ways: choosing a node moves the list, a list's new folder moves the tree, and keys on
 * either widget open or work the tree. The last test checks that destroying either side clears the
 * other's pointer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <filesystem>

#include "TempDir.h"
#include "browser/LsDirTreeCombo25.h"
#include "browser/LsFileListView25.h"

namespace vellumar {
namespace {

namespace fs = std::filesystem;

class DirTreeComboTest : public ::testing::Test {
protected:
    // books holds three folders, poems, novels and .hidden, so sort order and hidden-folder
    // listing can be checked. Only poems and novels hold files.
    void SetUp() override {
        dir.Write("books/poems/tang.txt", "t");
        dir.Write("books/novels/one.txt", "o");
        fs::create_directories(dir.Path() / "books/.hidden");
        fs::create_directories(dir.Path() / "empty");
    }
    // Builds the absolute path of a fixture folder as the widgets take it. Callers add a trailing
    // "/" where the folder itself is meant.
    QString Q(const std::string& relative) const {
        return QString::fromStdString((dir.Path() / relative).string());
    }
    /// The node the tree shows selected.
    QTreeWidgetItem* Current() { return combo.Tree().currentItem(); }
    // sendEvent delivers the key at once, so each check after a Press already sees its effect.
    void Press(QWidget& target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&target, &press);
    }

    testing::TempDir dir;
    testing::TempDir temp;
    // Declared after the two TempDirs, so the combo is destroyed before their folders are.
    TLsDirTreeCombo25 combo;
};

TEST_F(DirTreeComboTest, StartsWithTheRootExpandedOverTheVolumes) {
    QTreeWidgetItem* root = combo.Tree().Root();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_GT(root->childCount(), 0);
    // The root's node path is the drive-list name, not a file system path.
    EXPECT_EQ(TLsDirTreeView::NodePath(root), "Drives");
    EXPECT_EQ(combo.text(), root->text(0));
    EXPECT_FALSE(combo.DroppedDown());
}

TEST_F(DirTreeComboTest, SelectPathExpandsDownToAnExistingFolder) {
    combo.SelectPath(Q("books/poems/"));
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->text(0), "poems");
    EXPECT_EQ(TLsDirTreeView::NodePath(Current()), Q("books/poems"));
    EXPECT_EQ(combo.text(), "poems");
    EXPECT_EQ(combo.SelectedPath(), Q("books/poems/"));
    // Filled lazily: the parent now knows its folders, hidden ones included, sorted.
    QTreeWidgetItem* books = Current()->parent();
    // Three children: .hidden sorts before novels and poems.
    ASSERT_EQ(books->childCount(), 3);
    EXPECT_EQ(books->child(0)->text(0), ".hidden");
    EXPECT_EQ(books->child(1)->text(0), "novels");
    // A folder with no sub-folders shows no expand mark before it was opened.
    EXPECT_EQ(Current()->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

TEST_F(DirTreeComboTest, SelectPathLeavesTheTreeAloneForWhatIsNotAFolder) {
    combo.SelectPath(Q("books/poems/"));
    for (const QString& bad :
         {Q("missing/"), Q("books/poems/tang.txt"), QString("relative/"), QString()}) {
        combo.SelectPath(bad);
        EXPECT_EQ(combo.SelectedPath(), Q("books/poems/")) << bad.toStdString();
        EXPECT_EQ(combo.text(), "poems");
    }
    // Without a trailing "/" the last component is not walked.
    combo.SelectPath(Q("books/novels"));
    // Only "books/" is walked, so the caption becomes "books": the selection does change, to the
    // parent.
    EXPECT_EQ(combo.text(), "books");
}

// A path whose folders the tree finds only in part changes nothing; one of a folder made since
// its parent was read is found once the parent is read again.
TEST_F(DirTreeComboTest, SelectPathChangesNothingOnAPartialMatch) {
    combo.SelectPath(Q("books/novels/"));
    ASSERT_EQ(combo.text(), "novels");
    // The "." and ".." components are not resolved, so no node matches them and the selection
    // stays on novels.
    for (const QString& partial : {Q("books/./poems/"), Q("books/poems/../novels/")}) {
        combo.SelectPath(partial);
        EXPECT_EQ(combo.text().toStdString(), "novels") << partial.toStdString();
        EXPECT_EQ(combo.SelectedPath(), Q("books/novels/")) << partial.toStdString();
    }
    fs::create_directories(dir.Path() / "books/novels/fresh");
    // novels was read before fresh existed. The walk must read it again to find the new folder.
    combo.SelectPath(Q("books/novels/fresh/"));
    EXPECT_EQ(combo.text().toStdString(), "fresh");
    EXPECT_EQ(combo.SelectedPath(), Q("books/novels/fresh/"));
}

// Linking from the list's side also sets the combo's FileList.
TEST_F(DirTreeComboTest, ChoosingANodeSendsTheLinkedListThereAndTheListIsFollowed) {
    TLsFileListView25 list(nullptr, temp.Path().string());
    list.SetDirTree(&combo);
    EXPECT_EQ(combo.FileList(), &list);

    combo.SelectPath(Q("books/novels/"));
    combo.ChooseNode(Current());
    EXPECT_EQ(list.Directory(), Q("books/novels/"));

    // The list's SetDirectory moves the combo, with no call on the combo.
    list.SetDirectory(Q("books/poems/"));
    EXPECT_EQ(combo.text(), "poems");
    EXPECT_EQ(combo.SelectedPath(), Q("books/poems/"));

    combo.ChooseNode(combo.Tree().Root());  // the root is the drive list
    EXPECT_EQ(list.Directory(), "Drives");
    EXPECT_EQ(combo.SelectedPath(), "Drives");
}

TEST_F(DirTreeComboTest, KeysMoveExpandChooseAndCloseTheTree) {
    TLsFileListView25 list(nullptr, temp.Path().string());
    // Linking from the combo's side sets the list's DirTree in turn.
    combo.SetFileList(&list);
    EXPECT_EQ(list.DirTree(), &combo);
    combo.SelectPath(Q("books/"));
    QTreeWidgetItem* books = Current();
    books->setExpanded(false);
    // Ctrl+Right expands the current node, Ctrl+Left folds it. Plain Up and Down move between
    // visible nodes, here the first two of books' sorted children and back.
    Press(combo, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(books->isExpanded());
    Press(combo, Qt::Key_Down);
    EXPECT_EQ(Current()->text(0), ".hidden");
    Press(combo, Qt::Key_Down);
    EXPECT_EQ(Current()->text(0), "novels");
    Press(combo, Qt::Key_Up);
    Press(combo, Qt::Key_Up);
    EXPECT_EQ(Current(), books);
    Press(combo, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_FALSE(books->isExpanded());
    // Return chooses the current node, which sends the linked list to books.
    Press(combo, Qt::Key_Return);
    EXPECT_EQ(list.Directory(), Q("books/"));

    Press(combo, Qt::Key_F4);
    EXPECT_TRUE(combo.DroppedDown());
    Press(combo, Qt::Key_Escape);
    EXPECT_FALSE(combo.DroppedDown());
    EXPECT_EQ(list.Directory(), Q("books/"));  // closing changes nothing
}

TEST_F(DirTreeComboTest, TheListsF4AndEscOpenAndCloseTheLinkedTree) {
    TLsFileListView25 list(nullptr, temp.Path().string());
    list.SetDirectory(Q("books/"));
    // With no tree linked, F4 on the list is ignored.
    Press(list, Qt::Key_F4);  // nothing linked: nothing happens
    list.SetDirTree(&combo);
    Press(list, Qt::Key_F4);
    EXPECT_TRUE(combo.DroppedDown());
    Press(list, Qt::Key_Escape);
    EXPECT_FALSE(combo.DroppedDown());
}

TEST_F(DirTreeComboTest, TheLinkIsDroppedWhenEitherSideGoesAway) {
    {
        TLsFileListView25 list(nullptr, temp.Path().string());
        list.SetDirTree(&combo);
    }
    // The list's destruction cleared the combo's pointer to it.
    EXPECT_EQ(combo.FileList(), nullptr);
    TLsFileListView25 list(nullptr, temp.Path().string());
    {
        TLsDirTreeCombo25 other;
        list.SetDirTree(&other);
        // Relinking the list to combo clears other's FileList, so a tree is linked to one list at
        // a time.
        list.SetDirTree(&combo);
        EXPECT_EQ(other.FileList(), nullptr);
        list.SetDirTree(&other);
    }
    // other is destroyed while linked, and the list's DirTree is cleared with it.
    EXPECT_EQ(list.DirTree(), nullptr);
}

}  // namespace
}  // namespace vellumar
