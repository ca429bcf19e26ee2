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
#include "reading/BookCommands.h"
#include "reading/BookDialogs.h"
#include "reading/UnBook.h"
#include "textconv/TextPreparation.h"

namespace vellumar {
namespace {

namespace fs = std::filesystem;

/// The reading window's file choosers answered by the test, as a reader would answer them.
class AnsweredBookDialogs final : public IBookDialogs {
public:
    std::optional<std::string> ChooseOpenFile(QWidget*, const QStringList&,
                                              const std::string&) override {
        return openAnswer;
    }
    std::optional<std::string> ChooseSaveFile(QWidget*, const std::string&) override {
        return saveAnswer;
    }
    bool RunGoPage(TFmGoPage&) override { return false; }
    bool RunEditSel(TFmEditSel&) override { return false; }
    bool OpenExternally(const std::string&) override { return false; }

    std::optional<std::string> openAnswer;
    std::optional<std::string> saveAnswer;
};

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
        window = StartWindows(state, [this](IExplorer& owner, ApplicationState& app) {
            auto made = std::make_unique<TFmBook>(app, owner, &bookDialogs);
            IReadingWindow* links = made.get();
            return ReadingWindowParts{std::move(made), links};
        });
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

    /// Opens `path` for reading as the reader does: selected in the list, then Enter.
    void Read(const std::string& path) {
        ASSERT_TRUE(SelectInList(path));
        ASSERT_TRUE(explorer->OpenForReading());
        WaitForPreparation();
        ASSERT_TRUE(state.readingActive);
    }

    std::string Settings() const { return testing::ReadAll(home + "Vellumar.dat"); }

    testing::TempDir dir;
    testing::ScriptedDialogs dialogs;
    AnsweredBookDialogs bookDialogs;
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

// A book saved under a new name, or opened, in the folder the list shows is read from that new
// file, though the list was made before the file existed.
TEST_F(ExplorerWithReadingTest, SaveAsAndOpenFindAFileNewToTheListedFolder) {
    const std::string book = Book("a.txt", "the first book\r\n");
    Start();
    Read(book);

    const std::string copy = books + "copy.txt";
    bookDialogs.saveAnswer = copy;
    reading->MenuItemClick(kCmdSaveAs);
    WaitForPreparation();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;
    EXPECT_EQ(testing::ReadAll(copy), "the first book\r\n");
    EXPECT_EQ(reading->Book().Title(), copy);
    EXPECT_EQ(explorer->CurrentFile(), copy);
    ASSERT_NE(explorer->SelectedEntry(), nullptr);
    EXPECT_EQ(explorer->SelectedEntry()->Path().toStdString(), copy);

    const std::string later = Book("later.txt", "written by another program\r\n");
    bookDialogs.openAnswer = later;
    reading->MenuItemClick(kCmdOpenFile);
    WaitForPreparation();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;
    EXPECT_EQ(reading->Book().Title(), later);
    EXPECT_EQ(reading->Book().Lines().Line(0), "written by another program");

    bookDialogs.openAnswer = books + "never.txt";
    reading->MenuItemClick(kCmdOpenFile);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "File " + books + "never.txt not found!");
    EXPECT_EQ(reading->Book().Title(), later) << "the book read stays";
}

// Browse mode brings back the explorer as the reader left it, maximised included, and a
// maximised explorer is remembered as one.
TEST_F(ExplorerWithReadingTest, BrowseModeKeepsAMaximisedExplorerMaximised) {
    const std::string book = Book("a.txt", "a book\r\n");
    Start("mainmax=1\n");
    ASSERT_TRUE(explorer->isMaximized());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Read(book);
        EXPECT_FALSE(explorer->isVisible());
        reading->MenuItemClick(kCmdBrowse);
        EXPECT_TRUE(explorer->isVisible());
        EXPECT_TRUE(explorer->isMaximized());
    }
    Read(book);
    explorer->close();
    window.reset();
    ASSERT_TRUE(SaveApplicationState(state));
    EXPECT_NE(Settings().find("\nmainmax=1\n"), std::string::npos) << Settings();
}

}  // namespace
}  // namespace vellumar
