/*
 * Exercises the program's start and end with real Qt widgets. LoadApplicationState reads settings
 * and bookmarks from a data folder, StartWindows builds the explorer and a reading window, and
 * SaveApplicationState writes everything back after the windows are gone. Most tests pass
 * StartWindows a factory that installs a FakeReadingWindow. They then check which window comes
 * first, how the options dialog, closing and stored geometry behave, and what the settings file
 * holds after Stop. The last two tests check that SignalPipe turns SIGINT, SIGTERM and SIGHUP into
 * callbacks run from the event loop.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QWidget>
#include <csignal>
#include <filesystem>
#include <string>

#include "FakeReadingWindow.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "app/Lifecycle.h"
#include "app/OptionsWindows.h"
#include "app/SignalPipe.h"
#include "app/WindowStartup.h"
#include "browser/LsFileListView25.h"
#include "explorer/TrayIcon.h"
#include "explorer/UnMain.h"
#include "options/FmCfg.h"
#include "options/FmInstall.h"

namespace vellumar {
namespace {

using testing::FakeReadingWindow;

// Builds count CRLF-ended lines of the form "word i", which gives enough text to turn pages in.
std::string Lines(const std::string& word, int count = 150) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += word + " " + std::to_string(i) + "\r\n";
    }
    return text;
}

class WindowStartupTest : public ::testing::Test {
protected:
    // home and books end in a slash because file names are appended directly to them; the settings
    // and bookmarks files live in home.
    void SetUp() override {
        home = dir.Path().string() + "/data/";
        std::filesystem::create_directories(home);
        books = dir.Path().string() + "/books/";
        book = dir.Write("books/a.txt", Lines("alpha")).string();
    }

    // Stops any run a test left open, so the windows are destroyed and the state saved before the
    // temp folder goes.
    void TearDown() override { Stop(); }

    /// A normal run's start with `argument` on the command line.
    void Start(const std::string& argument = "") {
        LoadApplicationState(*state, home, argument, "/");
        // The factory keeps a raw pointer to the fake in reading. Ownership moves into
        // ReadingWindowParts, so reading is only valid while window lives.
        window = StartWindows(*state, [this](IExplorer& explorer, ApplicationState& app) {
            auto fake = std::make_unique<FakeReadingWindow>(app);
            reading = fake.get();
            (void)explorer;
            return ReadingWindowParts{std::move(fake), reading};
        });
        explorer = static_cast<TFmMain*>(window.get());
        // A few event rounds let queued start-up work finish before the test looks.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }

    /// The end of the run: the windows go, then the state is saved.
    void Stop() {
        // Returning early when no run is open lets a test call Stop and TearDown call it again.
        if (!window) {
            return;
        }
        // The windows are closed and destroyed before the save, so whatever they store on closing
        // is in the state that gets written.
        explorer->close();
        window.reset();
        explorer = nullptr;
        reading = nullptr;
        EXPECT_TRUE(SaveApplicationState(*state));
    }

    // Only a [general] section is written; everything else loads from defaults.
    void WriteSettings(const std::string& general) {
        dir.Write("data/Vellumar.dat", "[general]\n" + general);
    }

    std::string Settings() const { return testing::ReadAll(home + "Vellumar.dat"); }

    testing::TempDir dir;
    testing::ScriptedDialogs dialogs;
    std::string home;
    std::string books;
    std::string book;
    std::unique_ptr<ApplicationState> state = std::make_unique<ApplicationState>();
    std::unique_ptr<QWidget> window;
    TFmMain* explorer = nullptr;
    FakeReadingWindow* reading = nullptr;
};

// Reading comes first when the last run ended reading (mainexit=0) with a last file, or when the
// command line names a file. Otherwise the explorer shows, and with a last file and no argument
// that file is selected and previewed. A folder argument opens that folder in the file list and
// opens no book.
TEST_F(WindowStartupTest, TheLastRunsWindowAndTheCommandLineDecideWhatComesFirst) {
    struct Case {
        const char* what;
        bool mainexit;
        bool lastfileSet;
        std::string argument;
        bool reading;
    };
    const Case cases[] = {
        {"ended reading", false, true, "", true},
        {"ended in the explorer", true, true, "", false},
        {"ended reading with nothing open", false, false, "", false},
        {"a file on the command line", true, false, "BOOK", true},
        {"a folder on the command line", false, true, "FOLDER", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh ApplicationState each round keeps state read in an earlier case out of this one.
        state = std::make_unique<ApplicationState>();
        WriteSettings("lastdir=" + books + "\nlastfile=" + (c.lastfileSet ? book : "") +
                      "\nmainexit=" + (c.mainexit ? "1" : "0") + "\n");
        std::string argument = c.argument == "BOOK" ? book : c.argument;
        if (c.argument == "FOLDER") {
            argument = books + "sub";
            std::filesystem::create_directories(argument);
        }
        Start(argument);
        EXPECT_EQ(state->readingActive, c.reading);
        EXPECT_EQ(reading->isVisible(), c.reading);
        EXPECT_EQ(explorer->isVisible(), !c.reading);
        if (c.reading) {
            EXPECT_EQ(reading->Book().Title(), book);
        } else if (c.lastfileSet && c.argument.empty()) {
            EXPECT_EQ(explorer->Preview().Title(), book) << "selected and previewed";
            ASSERT_NE(explorer->SelectedEntry(), nullptr);
            EXPECT_EQ(explorer->SelectedEntry()->Path().toStdString(), book);
        }
        if (c.argument == "FOLDER") {
            EXPECT_EQ(explorer->FileList().Directory().toStdString(), books + "sub/");
            EXPECT_NE(reading->Book().Title(), book) << "nothing opened";
        }
        EXPECT_TRUE(dialogs.messages.empty());
        Stop();
    }
}

// The options window is a child of the explorer, and its creation is the point at which start
// completes: the last file is previewed and face0 exists. The first dialog shown must be the
// options dialog and the third the install configuration.
TEST_F(WindowStartupTest, TheOptionsDialogComesThirdCompletesTheStartAndAnswersItsCommands) {
    // An empty mask, so that the new association is the only one written.
    WriteSettings("lastdir=" + books + "\nlastfile=" + book + "\nmainexit=1\nfilemask=\n");
    Start();
    auto* options = explorer->findChild<OptionsWindows*>();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(explorer->Preview().Title(), book) << "the dialog's creation completed the start";
    EXPECT_TRUE(state->settings->File().SectionExists("face0"));

    std::vector<QDialog*> shown;
    // The runner records each dialog instead of running it, so the commands do not block the test.
    options->SetDialogRunner([&shown](QDialog& dialog) { shown.push_back(&dialog); });
    explorer->ExecuteCommand(81);
    explorer->ExecuteCommand(76);
    explorer->ExecuteCommand(82);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], &options->Options());
    EXPECT_EQ(options->Options().PageControl1->currentIndex(), 3) << "76 opens the speed page";
    EXPECT_EQ(shown[2]->windowTitle(), "Vellumar Install Configure");

    // A text switch prepares the visible preview again; an association reaches the settings.
    CfgModel& model = options->Options().Model();
    model.Form().autoSort = false;
    model.Form().paperColor = 255;
    // Apply copies the form into the application state at once, as autosort shows, and the preview
    // still holds the book afterwards. The association and the paper colour are checked in the
    // file Stop writes; because the mask started empty, filemask holds only the new entry.
    ASSERT_TRUE(model.Apply());
    EXPECT_FALSE(state->general.autosort);
    EXPECT_EQ(explorer->Preview().Title(), book);
    ASSERT_TRUE(model.AddAssociation("nfo", "TXT - Text File"));
    Stop();
    const std::string settings = Settings();
    EXPECT_NE(settings.find("\nfilemask=nfo;TXT - Text File;\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("\npapercolor=255\n"), std::string::npos);
    EXPECT_NE(settings.find("\nautosort=0\n"), std::string::npos);
}

// bookmarks.dat maps a book path to a byte offset, here 301, and the reader reopens the last book
// there. The book enters the recent list once during start, and a second CompleteStartup must not
// add it again.
TEST_F(WindowStartupTest, AReaderComesBackToTheSameScreenOfTheSameBook) {
    WriteSettings("lastdir=" + books + "\nlastfile=" + book + "\nmainexit=0\n");
    dir.Write("data/bookmarks.dat", book + "=301\r\n");
    Start();
    EXPECT_EQ(reading->Book().Book().StartOffset(), 301);
    EXPECT_EQ(reading->recent, std::vector<std::string>{book});
    explorer->CompleteStartup();
    EXPECT_EQ(reading->recent.size(), 1u) << "the start-up completes once";
}

// A named file that does not exist gives one Information box with its path. The explorer then
// shows the folder the path points into instead of reading.
TEST_F(WindowStartupTest, AMissingFileOnTheCommandLineIsReportedAndItsFolderShown) {
    const std::string missing = books + "missing.txt";
    Start(missing);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Information");
    EXPECT_EQ(dialogs.messages[0].text, "File " + missing + " not found!");
    EXPECT_TRUE(explorer->isVisible());
    EXPECT_FALSE(state->readingActive);
    EXPECT_EQ(explorer->FileList().Directory().toStdString(), books);
}

// A FIFO exists as a file but does not load as a book, so the reader stays hidden and the explorer
// shows.
TEST_F(WindowStartupTest, ALastFileThatCannotBeReadLeavesTheExplorerShown) {
    const std::string pipe = books + "pipe.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    WriteSettings("lastdir=" + books + "\nlastfile=" + pipe + "\nmainexit=0\n");
    Start();
    EXPECT_FALSE(state->readingActive);
    EXPECT_TRUE(explorer->isVisible());
    EXPECT_FALSE(reading->isVisible());
}

// With no settings file, a start and stop writes face0, then mru, then general, in that order.
TEST_F(WindowStartupTest, AFirstRunThatExitsLeavesTheSchemeTheRecentFilesAndGeneralInOrder) {
    Start();
    Stop();
    const std::string settings = Settings();
    const std::size_t face = settings.find("[face0]\nfacename=Default\n");
    const std::size_t mru = settings.find("[mru]");
    const std::size_t general = settings.find("[general]\nlastdir=");
    ASSERT_NE(face, std::string::npos) << settings;
    ASSERT_NE(mru, std::string::npos) << settings;
    ASSERT_NE(general, std::string::npos) << settings;
    EXPECT_LT(face, mru);
    EXPECT_LT(mru, general);
}

// mainexit records whether the reader was reading at the end. A run that ends reading stores 0 and
// its current offset in bookmarks.dat. A browsing run whose explorer was minimized and hidden
// still stores 1.
TEST_F(WindowStartupTest, MainexitTellsWhetherTheReaderWasReadingNotWhetherTheExplorerShowed) {
    WriteSettings("lastdir=" + books + "\nlastfile=" + book + "\nmainexit=0\n");
    Start();
    ASSERT_TRUE(state->readingActive);
    reading->Book().TurnPage(2, PageMove::Absolute);
    // The offset is taken after the page turn, because that is the position that must come back
    // from bookmarks.dat.
    const std::int64_t offset = reading->Book().Book().StartOffset();
    Stop();
    EXPECT_NE(Settings().find("mainexit=0\n"), std::string::npos);
    EXPECT_EQ(ReadingPositions::Load(home + "bookmarks.dat").OffsetOf(book), offset);

    // Browsing, then hidden in the tray: the explorer was not visible, yet nobody was reading.
    state = std::make_unique<ApplicationState>();
    WriteSettings("lastdir=" + books + "\nmainexit=1\n");
    Start();
    explorer->MinimizeApplication();
    explorer->hide();
    Stop();
    EXPECT_NE(Settings().find("mainexit=1\n"), std::string::npos);
}

// With allowClose false the reader refuses, so close() returns false, the question is asked once
// and nothing is stored. Once the reader agrees, command 17 ends the run and stores the reader's
// state exactly once.
TEST_F(WindowStartupTest, CancellingTheQuestionAboutChangesKeepsTheProgramRunning) {
    Start();
    reading->allowClose = false;
    EXPECT_FALSE(explorer->close());
    EXPECT_EQ(reading->queries, 1);
    EXPECT_FALSE(explorer->ClosedForGood());
    EXPECT_EQ(reading->storedState, 0) << "nothing stored for a close that did not happen";
    reading->allowClose = true;
    explorer->ExecuteCommand(17);
    EXPECT_TRUE(explorer->ClosedForGood());
    EXPECT_EQ(reading->storedState, 1);
}

// The stored corner is the frame's, title bar included: a window stored at the screen's corner
// shows its title bar, and one stored against the screen's lower right keeps its frame on it.
TEST_F(WindowStartupTest, EachWindowsWholeFrameLiesOnTheScreen) {
    // Each case stores the same corner for the explorer and a real book window built by
    // MakeBookWindow, then requires both frames, title bars included, to fit the available screen.
    // In the lower-right case, QRect::bottomRight is the last pixel inside, so a 620x460 rectangle
    // at that corner ends exactly on the screen's last pixel.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        QPoint corner;
    };
    const Case cases[] = {
        {"the default corner", screen.topLeft() + QPoint(10, 10)},
        {"the screen's corner", screen.topLeft()},
        {"against the lower right", screen.bottomRight() - QPoint(620, 460) + QPoint(1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state = std::make_unique<ApplicationState>();
        WriteSettings("lastdir=" + books + "\nmainexit=1\nbookmax=0\nmainleft=" +
                      std::to_string(c.corner.x()) + "\nmaintop=" + std::to_string(c.corner.y()) +
                      "\nbookleft=" + std::to_string(c.corner.x()) +
                      "\nbooktop=" + std::to_string(c.corner.y()) + "\n");
        LoadApplicationState(*state, home, "", "/");
        window = StartWindows(*state, MakeBookWindow);
        explorer = static_cast<TFmMain*>(window.get());
        QWidget* reader = explorer->ReadingWindow()->Widget();
        explorer->ReadingWindow()->ShowForReading();
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
        for (QWidget* shown : {static_cast<QWidget*>(explorer), reader}) {
            SCOPED_TRACE(shown->objectName().toStdString());
            ASSERT_TRUE(shown->isVisible());
            // A frame differs from the client geometry only when one is drawn around it, so this
            // makes sure a framed window is being measured.
            EXPECT_NE(shown->frameGeometry(), shown->geometry()) << "framed";
            EXPECT_TRUE(screen.contains(shown->frameGeometry()))
                << shown->frameGeometry().x() << "," << shown->frameGeometry().y() << " "
                << shown->frameGeometry().width() << "x" << shown->frameGeometry().height();
        }
        // For the default corner, the stored value must come back unchanged as pos(), which is the
        // frame's corner.
        if (c.corner == screen.topLeft() + QPoint(10, 10)) {
            EXPECT_EQ(explorer->pos(), c.corner) << "the frame where it was stored";
            EXPECT_EQ(reader->pos(), c.corner);
        }
        // Whatever position the explorer ended at is what Stop must write as mainleft and maintop.
        const QPoint kept = explorer->pos();
        reader->hide();
        Stop();
        EXPECT_NE(Settings().find("\nmainleft=" + std::to_string(kept.x()) + "\n"),
                  std::string::npos);
        EXPECT_NE(Settings().find("\nmaintop=" + std::to_string(kept.y()) + "\n"),
                  std::string::npos);
    }
}

// The handler only queues the signal, so nothing is received right after raise. The callbacks come
// later from the event loop, in the order the signals were raised, within at most 100 rounds of 10
// ms.
TEST(SignalPipeTest, InterruptTermAndHangUpArriveOnTheEventLoop) {
    std::vector<int> received;
    SignalPipe pipe([&received](int signal) { received.push_back(signal); });
    ASSERT_TRUE(pipe.Active());
    ASSERT_EQ(std::raise(SIGINT), 0);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_EQ(std::raise(SIGHUP), 0);
    EXPECT_TRUE(received.empty()) << "nothing runs inside the handler";
    for (int round = 0; round < 100 && received.size() < 3; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(received, (std::vector<int>{SIGINT, SIGTERM, SIGHUP}));
}

// Signals already set to SIG_IGN when the pipe is made stay ignored, so only SIGTERM reaches the
// callback. The old dispositions are restored after the pipe is destroyed, so later tests start
// from them.
TEST(SignalPipeTest, HangUpAndInterruptIgnoredAtTheStartStayIgnored) {
    // As "nohup" starts a program, and a shell without job control its background jobs.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous[2]{};
    ASSERT_EQ(::sigaction(SIGHUP, &ignore, &previous[0]), 0);
    ASSERT_EQ(::sigaction(SIGINT, &ignore, &previous[1]), 0);
    std::vector<int> received;
    {
        SignalPipe pipe([&received](int signal) { received.push_back(signal); });
        ASSERT_EQ(std::raise(SIGHUP), 0);
        ASSERT_EQ(std::raise(SIGINT), 0);
        ASSERT_EQ(std::raise(SIGTERM), 0);
        for (int round = 0; round < 100 && received.empty(); ++round) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    ::sigaction(SIGHUP, &previous[0], nullptr);
    ::sigaction(SIGINT, &previous[1], nullptr);
    EXPECT_EQ(received, std::vector<int>{SIGTERM});
}

}  // namespace
}  // namespace vellumar
