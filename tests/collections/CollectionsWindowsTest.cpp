// The collection commands given in the program's own windows: the real explorer and reading
// window, the dialogs answered by the test.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "app/CollectionsStartup.h"
#include "app/Lifecycle.h"
#include "app/WindowStartup.h"
#include "collections/Collections.h"
#include "collections/UnCard.h"
#include "collections/UnFavo.h"
#include "collections/UnMark.h"
#include "collections/UnSelCdtp.h"
#include "explorer/UnMain.h"
#include "platform/CodePage.h"
#include "reading/BookCommands.h"
#include "reading/UnBook.h"

namespace vellumar {
namespace {

using testing::DriveWith;

// Reading a book of 200 lines, started as the program starts.
class CollectionsWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CodePage::SetRunning(936);
        home = dir.Path().string() + "/data/";
        std::filesystem::create_directories(home);
        std::string text;
        for (int i = 0; i < 200; ++i) {
            text += "line " + std::to_string(i) + "\r\n";
        }
        book = dir.Write("books/novel.txt", text).string();
        LoadApplicationState(*state, home, book, "/");
        state->general.bookmax = false;
        window = StartWindows(*state, MakeBookWindow);
        explorer = static_cast<TFmMain*>(window.get());
        reading = static_cast<TFmBook*>(explorer->ReadingWindow());
        collections = FindCollections(*explorer);
        Settle();
    }

    void TearDown() override {
        explorer->close();
        window.reset();
    }

    static void Settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }

    /// Runs `tag` in the window in use and answers the dialogs it shows: the card-type chooser
    /// with OK, every other dialog by closing it. Returns the dialogs shown, with their centres.
    std::vector<std::pair<QDialog*, QPoint>> Run(int tag) {
        std::vector<std::pair<QDialog*, QPoint>> shown;
        collections->SetRunner(DriveWith([&](QDialog& dialog) {
            shown.emplace_back(&dialog, dialog.frameGeometry().center());
            if (&dialog == &collections->Cards().Chooser()) {
                collections->Cards().Chooser().OkButton()->click();
                return;
            }
            if (&dialog == &collections->Cards()) {
                cardTitle = collections->Cards().Ui().title->text().toStdString();
                cardContent = collections->Cards().Ui().content->toPlainText().toStdString();
                collections->Cards().Ui().cancel->click();
            }
            dialog.reject();
        }));
        if (state->readingActive) {
            reading->MenuItemClick(tag);
        } else {
            explorer->ExecuteCommand(tag);
        }
        return shown;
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
    std::string cardTitle;
    std::string cardContent;
};

// The clipboard's text is kept nowhere: a bookmark of it could never be opened again, and filed
// under the book read before, it opened that book at an offset of other text.
TEST_F(CollectionsWindowsTest, TheClipboardsTextTakesNoBookmarkAndItsCardsAreItsOwn) {
    ASSERT_TRUE(state->readingActive);
    // A character the running code page lacks: the clipboard book is held as UTF-8.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("pasted ☺ words"));
    reading->MenuItemClick(kCmdOpenClipboard);
    ASSERT_TRUE(explorer->Flags().clipboardBook);

    EXPECT_FALSE(reading->Commands().Enabled(kTagAddBookmark));
    EXPECT_TRUE(Run(kTagAddBookmark).empty());
    EXPECT_TRUE(collections->Bookmarks().List().IsEmpty());

    ASSERT_EQ(Run(kTagNewCard).size(), 2u);
    EXPECT_EQ(cardTitle, kClipboardBookTitle);
    EXPECT_EQ(cardContent.substr(0, cardContent.find_last_not_of("\r\n") + 1), "pasted ☺ words");
}

TEST_F(CollectionsWindowsTest, EveryDialogOpensCentredOverTheWindowInUse) {
    explorer->setGeometry(10, 10, 500, 400);
    reading->setGeometry(150, 100, 620, 480);
    reading->activateWindow();
    Settle();
    const std::vector<int> whileReading = {kTagAddBookmark, kTagManageBookmarks,
                                           kTagAddFavorite, kTagManageFavorites,
                                           kTagNewCard,     kTagManageCards};
    for (int tag : whileReading) {
        const auto shown = Run(tag);
        ASSERT_FALSE(shown.empty()) << tag;
        for (const auto& [dialog, centre] : shown) {
            EXPECT_LE((centre - reading->frameGeometry().center()).manhattanLength(), 2)
                << tag << " " << dialog->windowTitle().toStdString();
        }
    }

    reading->MenuItemClick(kCmdBrowse);
    ASSERT_TRUE(explorer->isVisible());
    explorer->setGeometry(120, 90, 660, 500);
    explorer->activateWindow();
    Settle();
    for (int tag : {kTagManageBookmarks, kTagManageFavorites, kTagManageCards}) {
        for (const auto& [dialog, centre] : Run(tag)) {
            EXPECT_LE((centre - explorer->frameGeometry().center()).manhattanLength(), 2)
                << tag << " " << dialog->windowTitle().toStdString();
        }
    }
}

}  // namespace
}  // namespace vellumar
