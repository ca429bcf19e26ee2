/*
 * Runs both of the program's real windows against a temporary data folder holding a 200-line book
 * and a favourites file that lists it. The tests then exercise favourites and bookmarks from both
 * windows. SetUp writes the files, Start loads the application state with the book as the path to
 * open, builds the windows and lets queued events run, and TearDown closes everything and saves
 * the state. Modal managers run without a person because each test replaces the collections'
 * dialog runner with a lambda that clicks the dialog's buttons and returns 0.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <filesystem>
#include <string>

#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "app/CollectionsStartup.h"
#include "app/Lifecycle.h"
#include "app/WindowStartup.h"
#include "collections/CollectionTreeView.h"
#include "collections/Collections.h"
#include "collections/UnFavo.h"
#include "collections/UnMark.h"
#include "explorer/UnMain.h"
#include "reader/VMBook.h"
#include "reading/UnBook.h"

namespace vellumar {
namespace {

// Returns the entries of the top-level "F&avorite" menu in order, with "-" for each separator. The
// result is empty when the bar has no such menu.
std::vector<std::string> FavoriteEntries(QMenuBar* bar) {
    std::vector<std::string> entries;
    for (QAction* top : bar->actions()) {
        if (top->text() == QLatin1String("F&avorite")) {
            for (QAction* action : top->menu()->actions()) {
                entries.push_back(action->isSeparator() ? "-" : action->text().toStdString());
            }
        }
    }
    return entries;
}

// The program's own windows, reading a book of 200 lines.
class CollectionsStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The trailing slash matters because file names are appended directly, as with home +
        // "vmrbm.dat" in the bookmark test.
        home = dir.Path().string() + "/data/";
        std::filesystem::create_directories(home);
        std::string text;
        for (int i = 0; i < 200; ++i) {
            text += "line " + std::to_string(i) + "\r\n";
        }
        book = dir.Write("books/novel.txt", text).string();
        // This favourites file holds one entry named "novel" that points at the book, so both
        // Favorite menus start with it.
        dir.Write("data/Favorite.dat", "Favorite?0?1?Favorite\n\tnovel?2?2?" + book + "\n");
    }

    void Start() {
        LoadApplicationState(*state, home, book, "/");
        window = StartWindows(*state, MakeBookWindow);
        // StartWindows returns the explorer as a plain widget; the reading window is reached
        // through it.
        explorer = static_cast<TFmMain*>(window.get());
        reading = static_cast<TFmBook*>(explorer->ReadingWindow());
        collections = FindCollections(*explorer);
        // A few event-loop rounds let queued startup work finish before the tests read menus and
        // command states.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }

    // This runs only when Start ran and the window was not already reset by the test. The windows
    // close before the state is saved, and the save must succeed.
    void TearDown() override {
        if (window) {
            explorer->close();
            window.reset();
            EXPECT_TRUE(SaveApplicationState(*state));
        }
    }

    testing::TempDir dir;
    testing::ScriptedDialogs dialogs;
    std::string home;
    std::string book;
    std::unique_ptr<ApplicationState> state = std::make_unique<ApplicationState>();
    std::unique_ptr<QWidget> window;
    TFmMain* explorer = nullptr;
    TFmBook* reading = nullptr;
    Collections* collections = nullptr;
};

TEST_F(CollectionsStartupTest, BothWindowsShowTheFavoritesAndOfferTheCommands) {
    Start();
    ASSERT_NE(collections, nullptr);
    ASSERT_TRUE(state->readingActive);
    // The two windows caption Clean Favorite with different spacing before CTRL+L, so each menu is
    // compared with its own text.
    const std::vector<std::string> expected = {"&Add to Favorite...",
                                               "&Clean Favorite         CTRL+L", "-", "novel"};
    EXPECT_EQ(FavoriteEntries(explorer->menuBar()), expected);
    EXPECT_EQ(FavoriteEntries(reading->MenuBar()),
              (std::vector<std::string>{"&Add to Favorite...", "&Clean Favorite          CTRL+L",
                                        "-", "novel"}));
    explorer->RefreshCommandStates();
    for (int tag : {kTagManageFavorites, kTagManageCards, kTagManageBookmarks}) {
        EXPECT_TRUE(explorer->Commands().Enabled(tag)) << tag;
    }
    for (int tag : {kTagAddFavorite, kTagManageFavorites, kTagNewCard, kTagManageCards,
                    kTagAddBookmark, kTagManageBookmarks, 803}) {
        EXPECT_TRUE(reading->Commands().Enabled(tag)) << tag;
    }

    // Deleting the favourite in the manager empties both menus at once.
    dialogs.messageAnswers = {MsgResult::Ok};
    collections->SetRunner([&](QDialog&) {
        TFmFavorite& favorites = collections->Favorites();
        // The entry under the first top-level item is the "novel" favourite written in SetUp.
        favorites.Ui().tree->setCurrentItem(favorites.Ui().tree->topLevelItem(0)->child(0));
        favorites.Ui().remove->click();
        return 0;
    });
    reading->MenuItemClick(kTagManageFavorites);
    EXPECT_TRUE(explorer->Flags().dialogShown);
    // Three entries remain: the two commands and the separator. The explorer's menu changed
    // through the reading window's command alone.
    EXPECT_EQ(FavoriteEntries(reading->MenuBar()).size(), 3u);
    EXPECT_EQ(FavoriteEntries(explorer->menuBar()).size(), 3u);
}

TEST_F(CollectionsStartupTest, ABookmarkMadeWhileReadingIsKeptAndLeadsBack) {
    Start();
    TVMBook& view = reading->Book();
    view.TurnPage(3, PageMove::Absolute);
    const std::int64_t offset = view.Book().StartOffset();
    // The offset must be past the book's start, so that the bookmark check below can tell the
    // moved view from the first page.
    ASSERT_GT(offset, 1);
    collections->SetRunner([&](QDialog&) {
        collections->Bookmarks().Ui().name->setText(QStringLiteral("third screen"));
        collections->Bookmarks().Ui().add->click();
        return 0;
    });
    reading->MenuItemClick(kTagAddBookmark);
    // Going back to page 1 forces the bookmark's Read button to move the view, so the equality
    // check below means something.
    view.TurnPage(1, PageMove::Absolute);
    collections->SetRunner([&](QDialog&) {
        collections->Bookmarks().Ui().read->click();
        return 0;
    });
    reading->MenuItemClick(kTagManageBookmarks);
    EXPECT_EQ(view.Book().StartOffset(), offset);

    std::string written;
    // The save-as question is answered with a fixed path in the temporary folder.
    collections->SetSaveAsChooser([&](const std::string&) {
        written = dir.Path().string() + "/notes.md";
        return std::optional<std::string>(written);
    });
    reading->MenuItemClick(803);
    EXPECT_NE(
        testing::ReadAll(written).find("- **third screen**: offset " + std::to_string(offset)),
        std::string::npos);

    explorer->close();
    // Resetting the window here ends the windows so the bookmark file is written. TearDown then
    // skips its own close because window is null.
    window.reset();
    EXPECT_NE(testing::ReadAll(home + "vmrbm.dat").find("third screen?" + book), std::string::npos);
}

}  // namespace
}  // namespace vellumar
