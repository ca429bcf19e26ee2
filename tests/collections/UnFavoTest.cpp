/*
 * Drives the favourites manager TFmFavorite against a favourites file in a temporary data
 * directory. FakeHost takes the place of the windows that open books, and ScriptedDialogs records
 * message boxes and gives scripted answers. Menus built by FavoriteMenu are attached to the
 * manager, which appends the favourites after their fixed entries and keeps them in step with the
 * tree; Describe flattens a menu to text for comparison. Tests work the manager through ShowAdd or
 * ShowManage under a DriveWith runner. They then check the tree, the menus, the host's recorded
 * calls and the file left behind.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "collections/CollectionFiles.h"
#include "collections/CollectionTreeView.h"
#include "collections/UnFavo.h"

namespace vellumar {
namespace {

using testing::DriveWith;
using testing::FakeHost;
using testing::ReadAll;
using testing::ScriptedDialogs;
using testing::TempDir;

// The menu as text: ">" per submenu level, "-" for a separator.
void Describe(const QMenu& menu, const std::string& indent, std::vector<std::string>& out) {
    // Walks the actions in order and recurses into each submenu with one more ">", so a folder's
    // entries follow right after its own line.
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            out.push_back(indent + "-");
        } else {
            out.push_back(indent + action->text().toStdString());
            if (action->menu() != nullptr) {
                Describe(*action->menu(), indent + ">", out);
            }
        }
    }
}

std::vector<std::string> Describe(const QMenu& menu) {
    std::vector<std::string> out;
    Describe(menu, "", out);
    return out;
}

// A window's "F&avorite" menu with its three fixed entries.
struct FavoriteMenu {
    QMenu menu;
    // Favourites are appended after these three entries, so the first favourite is action 3.
    FavoriteMenu() {
        menu.addAction(QStringLiteral("&Add to Favorite..."));
        menu.addAction(QStringLiteral("&Clean Farvorite         CTRL+L"));
        menu.addSeparator();
    }
};

class FavoritesTest : public ::testing::Test {
protected:
    std::string DataDir() const { return dir.Path().string() + "/"; }
    std::string FilePath() const { return DataDir() + kFavoriteFile; }

    TempDir dir;
    FakeHost host;
    ScriptedDialogs dialogs;
};

TEST_F(FavoritesTest, AddingChecksItsFieldsInOrder) {
    TFmFavorite favorites(DataDir(), host);
    EXPECT_EQ(favorites.windowTitle(), "Vellumar Favorite Folder Manager");
    // Each case fails one check while the fields it does not test are valid. The cases cover
    // selection, an empty name, a "?" in the name and an empty file.
    struct Case {
        std::string path;
        std::string name;
        bool unselect;
        std::string message;
    } cases[] = {
        {"/b/x.txt", "x.txt", true, "Please select favorite folder to add!"},
        {"/b/x.txt", "", false, "Favorite name cannot be empty!"},
        {"/b/x.txt", "a?b", false, "Favorite or favorite folder name cannot include \"?\"!"},
        {"", "named", false, "File name cannot be empty!"},
    };
    for (const Case& c : cases) {
        bool stayedOpen = false;
        // A fresh runner per case captures that case. It clicks Add and records whether the dialog
        // stayed open after the error.
        favorites.SetRunner(DriveWith([&](QDialog& dialog) {
            if (c.unselect) {
                favorites.Ui().tree->setCurrentItem(nullptr);
            }
            favorites.Ui().name->setText(QString::fromStdString(c.name));
            favorites.Ui().add->click();
            stayedOpen = dialog.isVisible();
        }));
        // The manage view is opened without a path, so its file field is empty and Add is refused
        // for that.
        if (c.path.empty()) {
            favorites.ShowManage();
        } else {
            favorites.ShowAdd(c.path);
        }
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_EQ(dialogs.messages.back().caption, "Error");
        EXPECT_EQ(dialogs.messages.back().text, c.message);
        EXPECT_EQ(dialogs.messages.back().icon, MsgIcon::Error);
        EXPECT_TRUE(stayedOpen) << c.message;
        // No case adds a node, and the tree is never marked modified.
        EXPECT_TRUE(favorites.Tree().Root().Children().empty());
    }
    EXPECT_FALSE(favorites.Tree().Modified());
}

TEST_F(FavoritesTest, AddedFavoritesAreSortedIntoBothMenusAndKeptAcrossRuns) {
    FavoriteMenu explorerMenu;
    FavoriteMenu readingMenu;
    {
        TFmFavorite favorites(DataDir(), host);
        // Both menus attached to one manager receive the same entries.
        favorites.AttachMenu(&explorerMenu.menu);
        favorites.AttachMenu(&readingMenu.menu);
        // A new folder, renamed in place to "z", then the favourites b and A beside it.
        favorites.SetRunner(DriveWith([&](QDialog&) {
            // New Folder creates and selects a folder named New Favorite, which is then renamed in
            // place to z. The root is selected again before the dialog closes.
            favorites.Ui().newFolder->click();
            ASSERT_EQ(favorites.Ui().tree->currentItem()->text(0), "New Favorite");
            testing::RenameInPlace(*favorites.Ui().tree, QStringLiteral("z"));
            favorites.Ui().tree->setCurrentItem(favorites.Ui().tree->topLevelItem(0));
        }));
        favorites.ShowManage();
        // Each path adds a favourite named after its last component, and Enter in the name field
        // adds it and closes the dialog.
        for (const char* path : {"/books/b", "/books/A"}) {
            favorites.SetRunner(DriveWith([&](QDialog& dialog) {
                favorites.Ui().tree->setCurrentItem(favorites.Ui().tree->topLevelItem(0));
                testing::PressKey(favorites.Ui().name, Qt::Key_Return);  // Enter adds
                EXPECT_FALSE(dialog.isVisible());
            }));
            favorites.ShowAdd(path);
        }
        // Beside a selected favourite means the same folder: into "z" through its member.
        favorites.SetRunner(DriveWith([&](QDialog&) {
            TreeNode& z = *favorites.Tree().Root().Children()[0];
            favorites.Ui().tree->SelectNode(z);
            // With folder z selected, the favourite goes inside it under the name c.txt.
            favorites.Ui().add->click();
        }));
        favorites.ShowAdd("/deep/c.txt");
        favorites.SetRunner(DriveWith([&](QDialog&) {
            TreeNode& c = *favorites.Tree().Root().Children()[0]->Children()[0];
            favorites.Ui().tree->SelectNode(c);
            // With the favourite c.txt selected, the new one joins its folder z under the typed
            // name.
            favorites.Ui().name->setText(QStringLiteral("b-beside"));
            favorites.Ui().add->click();
        }));
        favorites.ShowAdd("/deep/d.txt");

        // z is listed ahead of A and b although it sorts after them by name, so folders come
        // first; within each level the names ascend.
        const std::vector<std::string> expected = {"&Add to Favorite...",
                                                   "&Clean Farvorite         CTRL+L",
                                                   "-",
                                                   "z",
                                                   ">b-beside",
                                                   ">c.txt",
                                                   "A",
                                                   "b"};
        EXPECT_EQ(Describe(explorerMenu.menu), expected);
        EXPECT_EQ(Describe(readingMenu.menu), expected);
    }
    // The file keeps the same order, one node per line with a tab per level. Folders read
    // ?0?1?Favorite, and favourites read ?2?2? followed by their path.
    EXPECT_EQ(ReadAll(FilePath()),
              "Favorite?0?1?Favorite\n"
              "\tz?0?1?Favorite\n"
              "\t\tb-beside?2?2?/deep/d.txt\n"
              "\t\tc.txt?2?2?/deep/c.txt\n"
              "\tA?2?2?/books/A\n"
              "\tb?2?2?/books/b\n");

    FavoriteMenu again;
    TFmFavorite reloaded(DataDir(), host);
    reloaded.AttachMenu(&again.menu);
    // A new manager loading that file rebuilds the same eight menu entries.
    EXPECT_EQ(Describe(again.menu).size(), 8u);
}

TEST_F(FavoritesTest, ARunThatOnlyOpensFavoritesLeavesTheFileAlone) {
    const std::string stored = "Favorite?0?1?Favorite\n\tbook?2?2?/b/book.txt\n";
    dir.Write(kFavoriteFile, stored);
    host.existing = {"/b/book.txt"};
    FavoriteMenu menu;
    {
        TFmFavorite favorites(DataDir(), host);
        favorites.AttachMenu(&menu.menu);
        // Action 3 is the favourite book. The menu opens it with silent false, while the
        // double-click in the manager passes true.
        menu.menu.actions()[3]->trigger();
        favorites.SetRunner(DriveWith([&](QDialog&) {
            QTreeWidgetItem* book = favorites.Ui().tree->topLevelItem(0)->child(0);
            emit favorites.Ui().tree->itemDoubleClicked(book, 0);
        }));
        favorites.ShowManage();
    }
    EXPECT_EQ(host.opened, (std::vector<std::pair<std::string, bool>>{{"/b/book.txt", false},
                                                                      {"/b/book.txt", true}}));
    // Opening favourites from either place leaves the stored file exactly as written.
    EXPECT_EQ(ReadAll(FilePath()), stored);
}

TEST_F(FavoritesTest, OpeningAsksAboutAnEditedBookAndFoldersOnlyExpand) {
    dir.Write(kFavoriteFile, "Favorite?0?1?Favorite\n\tdir?0?1?Favorite\n\t\tbook?2?2?/gone.txt\n");
    TFmFavorite favorites(DataDir(), host);
    bool stayedOpen = false;
    favorites.SetRunner(DriveWith([&](QDialog& dialog) {
        CollectionTreeView& tree = *favorites.Ui().tree;
        QTreeWidgetItem* folder = tree.topLevelItem(0)->child(0);
        // The folder is collapsed first so the double-click is seen to expand it, while nothing is
        // opened.
        folder->setExpanded(false);
        testing::DoubleClick(tree, folder);
        EXPECT_TRUE(folder->isExpanded());
        EXPECT_TRUE(host.opened.empty());

        QTreeWidgetItem* book = folder->child(0);
        // With allowLeaving false the host refuses to leave the edited book, so nothing opens.
        host.allowLeaving = false;
        emit tree.itemDoubleClicked(book, 0);
        EXPECT_TRUE(host.opened.empty());
        host.allowLeaving = true;
        // This time leaving is allowed, but OpenPath fails because /gone.txt is not in
        // host.existing. The manager reports that and stays open.
        testing::DoubleClick(tree, book);
        stayedOpen = dialog.isVisible();
    }));
    favorites.ShowManage();
    EXPECT_EQ(host.leaveQuestions, 2);
    EXPECT_EQ(host.opened, (std::vector<std::pair<std::string, bool>>{{"/gone.txt", true}}));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "File /gone.txt not found!");
    EXPECT_TRUE(stayedOpen);
}

TEST_F(FavoritesTest, RenamingAndDeletingKeepTheRulesAndTheMenus) {
    dir.Write(kFavoriteFile,
              "Favorite?0?1?Favorite\n\tdir?0?1?Favorite\n\t\tbook?2?2?/b.txt\n\tloose?2?2?/l\n");
    FavoriteMenu menu;
    TFmFavorite favorites(DataDir(), host);
    favorites.AttachMenu(&menu.menu);
    favorites.SetRunner(DriveWith([&](QDialog&) {
        CollectionTreeView& tree = *favorites.Ui().tree;
        QTreeWidgetItem* loose = tree.topLevelItem(0)->child(1);
        // A rename to a name with "?" is refused and the item shows loose again.
        loose->setText(0, QStringLiteral("what?"));
        EXPECT_EQ(tree.topLevelItem(0)->child(1)->text(0), "loose");

        tree.setCurrentItem(tree.topLevelItem(0));
        // Deleting the root is refused with an error and no question.
        favorites.Ui().remove->click();  // the root

        tree.setCurrentItem(tree.topLevelItem(0)->child(0));
        dialogs.messageAnswers = {MsgResult::Cancel};
        favorites.Ui().remove->click();
        // Cancel on the confirmation keeps dir, so the menu still holds its three fixed entries
        // plus dir and loose.
        EXPECT_EQ(menu.menu.actions().size(), 5);
        dialogs.messageAnswers = {MsgResult::Ok};
        // Ok deletes dir along with book inside it, leaving only loose in the menu.
        favorites.Ui().remove->click();
    }));
    favorites.ShowManage();
    std::vector<std::string> texts;
    for (const auto& shown : dialogs.messages) {
        texts.push_back(shown.caption + ": " + shown.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Error: Favorite or favorite folder name cannot include \"?\"!",
                         "Error: Root favorite folder cannot be deleted!",
                         "Confirm: Do you want to delete current selected sub?",
                         "Confirm: Do you want to delete current selected sub?"}));
    EXPECT_EQ(Describe(menu.menu),
              (std::vector<std::string>{"&Add to Favorite...", "&Clean Farvorite         CTRL+L",
                                        "-", "loose"}));
}

TEST_F(FavoritesTest, DroppingMovesIntoFoldersOnly) {
    dir.Write(kFavoriteFile,
              "Favorite?0?1?Favorite\n\tdir?0?1?Favorite\n\tbook?2?2?/b.txt\n\tother?2?2?/o\n");
    FavoriteMenu menu;
    TFmFavorite favorites(DataDir(), host);
    favorites.AttachMenu(&menu.menu);
    CollectionTreeView& view = *favorites.Ui().tree;
    TreeNode& root = favorites.Tree().Root();
    TreeNode& folder = *root.Children()[0];
    TreeNode& book = *root.Children()[1];
    TreeNode& other = *root.Children()[2];

    // DropOn takes the moved node first and the target second. A favourite cannot be a target and
    // the root cannot be moved, and neither refusal marks the tree modified.
    EXPECT_FALSE(view.DropOn(other, book));
    EXPECT_FALSE(view.DropOn(root, folder));
    // The item flags agree: the root's item cannot be dragged and a favourite's item takes no
    // drops.
    EXPECT_FALSE(view.ItemOf(root)->flags().testFlag(Qt::ItemIsDragEnabled));
    EXPECT_FALSE(view.ItemOf(book)->flags().testFlag(Qt::ItemIsDropEnabled));
    EXPECT_FALSE(favorites.Tree().Modified());

    // Moving book into the folder succeeds and marks the tree modified. Both the item and the menu
    // entry move under dir.
    EXPECT_TRUE(view.DropOn(book, folder));
    EXPECT_TRUE(favorites.Tree().Modified());
    EXPECT_EQ(Describe(menu.menu),
              (std::vector<std::string>{"&Add to Favorite...", "&Clean Farvorite         CTRL+L",
                                        "-", "dir", ">book", "other"}));
    EXPECT_EQ(view.ItemOf(book)->parent(), view.ItemOf(folder));
}

// A hand-edited file may put a favourite under another; the manager shows it there, and the
// menus must not leave it out.
TEST_F(FavoritesTest, AFavoriteUnderAFavoriteShowsInBothMenusAsInTheManager) {
    // series is a favourite with sequel under it, and loose follows them in the file.
    dir.Write(kFavoriteFile,
              "Favorite?0?1?Favorite\n\tseries?2?2?/s/1.txt\n\t\tsequel?2?2?/s/2.txt\n"
              "\tloose?2?2?/l.txt\n");
    host.existing = {"/s/1.txt", "/s/2.txt"};
    FavoriteMenu explorerMenu;
    FavoriteMenu readingMenu;
    TFmFavorite favorites(DataDir(), host);
    favorites.AttachMenu(&explorerMenu.menu);
    favorites.AttachMenu(&readingMenu.menu);
    // The manager orders by name, so series is the second child after loose and still holds
    // sequel.
    QTreeWidgetItem* series = favorites.Ui().tree->topLevelItem(0)->child(1);
    ASSERT_EQ(series->text(0), "series");
    ASSERT_EQ(series->childCount(), 1);
    EXPECT_EQ(series->child(0)->text(0), "sequel");

    // In the menus a favourite with children becomes a submenu. Its first entry opens the
    // favourite itself, then comes a separator, then its children.
    const std::vector<std::string> expected = {"&Add to Favorite...",
                                               "&Clean Farvorite         CTRL+L",
                                               "-",
                                               "loose",
                                               "series",
                                               ">series",
                                               ">-",
                                               ">sequel"};
    for (FavoriteMenu* menu : {&explorerMenu, &readingMenu}) {
        EXPECT_EQ(Describe(menu->menu), expected);
        // Action 4 is the series submenu, after loose at 3. Its entries 0 and 2 open series and
        // sequel, with the separator at 1.
        QMenu* sub = menu->menu.actions()[4]->menu();
        ASSERT_NE(sub, nullptr);
        sub->actions()[0]->trigger();
        sub->actions()[2]->trigger();
    }
    // Each menu opens both books non-silently, giving four calls in menu order.
    EXPECT_EQ(
        host.opened,
        (std::vector<std::pair<std::string, bool>>{
            {"/s/1.txt", false}, {"/s/2.txt", false}, {"/s/1.txt", false}, {"/s/2.txt", false}}));
}

TEST_F(FavoritesTest, ShowsTheSelectedNodeAndThePathBytesStayBytes) {
    const std::string gbkPath = "/b/\xCA\xE9.txt";  // 书 in GBK
    FavoriteMenu menu;
    TFmFavorite favorites(DataDir(), host);
    favorites.AttachMenu(&menu.menu);
    favorites.SetRunner(DriveWith([&](QDialog&) {
        // The name and file fields show the path converted for display, and the name defaults to
        // its last component.
        EXPECT_EQ(favorites.Ui().name->text(), QStringLiteral("书.txt"));
        EXPECT_EQ(favorites.Ui().file->text(), QStringLiteral("/b/书.txt"));
        favorites.Ui().add->click();
    }));
    favorites.ShowAdd(gbkPath);
    favorites.Ui().tree->SelectNode(*favorites.Tree().Root().Children()[0]);
    // Selecting the new favourite shows its name and path, joined by a colon, in the selection
    // label.
    EXPECT_EQ(favorites.Ui().selection->text(), QStringLiteral("书.txt: /b/书.txt"));
    menu.menu.actions()[3]->trigger();
    ASSERT_EQ(host.opened.size(), 1u);
    // The menu entry opens the path with the bytes it was given, not the converted text.
    EXPECT_EQ(host.opened[0].first, gbkPath);
}

}  // namespace
}  // namespace vellumar
