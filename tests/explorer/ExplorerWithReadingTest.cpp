// The explorer with the program's other windows as a run makes them: the real reading window,
// the favourites and the options, answered through the dialogs interface.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QThread>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "app/CollectionsStartup.h"
#include "app/Lifecycle.h"
#include "app/WindowStartup.h"
#include "browser/LsFileListView25.h"
#include "collections/Collections.h"
#include "collections/UnFavo.h"
#include "explorer/MainCommands.h"
#include "explorer/UnMain.h"
#include "reader/VMBook.h"
#include "reading/UnBook.h"
#include "textconv/TextPreparation.h"

namespace vellumar {
namespace {

namespace fs = std::filesystem;

class ExplorerWithReadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = dir.Path().string() + "/data/";
        books = dir.Path().string() + "/books/";
        fs::create_directories(home);
        fs::create_directories(books);
    }

    void TearDown() override {
        WaitForPreparation();
        if (window) {
            explorer->close();
            window.reset();
        }
    }

    /// A run's start in the explorer, in the books' folder, with `general` added to the
    /// settings.
    void Start(const std::string& general = "") {
        dir.Write("data/Vellumar.dat",
                  "[general]\nlastdir=" + books + "\nmainexit=1\nbookmax=0\n" + general);
        LoadApplicationState(state, home, "", "/");
        window = StartWindows(state, MakeBookWindow);
        explorer = static_cast<TFmMain*>(window.get());
        reading = static_cast<TFmBook*>(explorer->ReadingWindow());
        WaitForPreparation();
    }

    std::string Book(const std::string& name, const std::string& text) {
        return dir.Write("books/" + name, text).string();
    }

    static void WaitForPreparation() {
        const auto& preparation = TextPreparation::Shared();
        for (int round = 0; round < 20000 && preparation->PrepRunning(); ++round) {
            QCoreApplication::processEvents();
            QThread::usleep(500);
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    /// Selects the list's entry for `path` as a click would.
    bool SelectInList(const std::string& path) {
        TLsFileListView25& list = explorer->FileList();
        const auto& entries = list.State().Entries();
        for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
            if (entries[static_cast<std::size_t>(row)].Path().toStdString() == path) {
                list.selectionModel()->setCurrentIndex(
                    list.model()->index(row, 0),
                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                return true;
            }
        }
        return false;
    }

    testing::TempDir dir;
    testing::ScriptedDialogs dialogs;
    std::string home;
    std::string books;
    ApplicationState state;
    std::unique_ptr<QWidget> window;
    TFmMain* explorer = nullptr;
    TFmBook* reading = nullptr;
};

// What the favourites dialog offers to add is what the list has selected, also when that has
// no preview of its own and the preview still shows the book before it.
TEST_F(ExplorerWithReadingTest, AddToFavoriteOffersTheEntrySelectedInTheList) {
    const std::string book = Book("a.txt", "a book");
    const std::string archive = Book("b.zip", "an archive");
    fs::create_directories(books + "shelf");
    Start();
    Collections* collections = FindCollections(*explorer);
    ASSERT_NE(collections, nullptr);
    std::string offered;
    collections->SetRunner([&](QDialog&) {
        offered = collections->Favorites().Ui().file->text().toStdString();
        return 0;
    });
    for (const std::string& selected : {archive, books + "shelf", book}) {
        SCOPED_TRACE(selected);
        ASSERT_TRUE(SelectInList(book));
        ASSERT_EQ(explorer->Preview().Title(), book);
        ASSERT_TRUE(SelectInList(selected));
        explorer->ExecuteCommand(tag::kAddFavorite);
        EXPECT_EQ(offered, selected);
    }
}

}  // namespace
}  // namespace vellumar
