/*
 * Runs the program's real explorer and reading windows inside the test process and ends them the
 * way a run does, then checks what was written to disk. Each test writes a settings file into a
 * temporary data folder. It then calls Start to load the state, open the windows and drain pending
 * events. End destroys the windows, saves the state and has ExitDialogs report, in one box, every
 * failure gathered along the way. The cases cover stored fonts and window positions out of range,
 * a signal arriving while a modal box is open, an unsaved edit at a signal, and a run where every
 * write fails.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "app/ExitDialogs.h"
#include "app/GracefulClose.h"
#include "app/Lifecycle.h"
#include "app/SignalPipe.h"
#include "app/WindowStartup.h"
#include "explorer/UnMain.h"
#include "platform/qt/QtDialogs.h"
#include "reader/VMBook.h"
#include "reading/UnBook.h"

namespace vellumar {
namespace {

namespace fs = std::filesystem;

std::string NumberedLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "line " + std::to_string(i) + "\r\n";
    }
    return text;
}

// The program's own windows started and ended as a run does, on a book of 300 lines.
class ProgramEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = dir.Path().string() + "/data/";
        fs::create_directories(home);
        book = dir.Write("books/novel.txt", NumberedLines(300)).string();
    }

    // A test that leaves the windows open ends them here, so no window outlives its state or its
    // ExitDialogs.
    void TearDown() override {
        if (window) {
            explorer->close();
            End();
        }
    }

    /// Settings of a run that ended reading the book.
    std::string Reading() const {
        // With lastfile naming the book and mainexit=0, Start opens the reading window on it.
        // Tests that use this assert readingActive.
        return "[general]\nlastdir=" + dir.Path().string() + "/books\nlastfile=" + book +
               "\nmainexit=0\n";
    }

    void Start() {
        state = std::make_unique<ApplicationState>();
        exitDialogs = std::make_unique<ExitDialogs>();
        LoadApplicationState(*state, home, "", "/");
        window = StartWindows(*state, MakeBookWindow);
        explorer = static_cast<TFmMain*>(window.get());
        reading = static_cast<TFmBook*>(explorer->ReadingWindow());
        exitDialogs->Watch(*window);
        // A few passes over the event queue let work queued during window start-up run before the
        // test inspects the windows.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }

    /// The windows go, the state is saved and failures are told, as at the end of a run.
    /// False when anything could not be written.
    bool End() {
        // Gathering starts before the windows are destroyed. Failures from their teardown and from
        // SaveApplicationState are then collected and shown together by FinishGathering.
        exitDialogs->BeginGathering();
        // explorer and reading point into the window, so they are cleared as soon as it is gone.
        window.reset();
        explorer = nullptr;
        reading = nullptr;
        const bool saved = SaveApplicationState(*state);
        // FinishGathering is placed first so that && still calls it, and shows the gathered box,
        // when the save has already failed.
        const bool written = exitDialogs->FinishGathering() && saved;
        exitDialogs.reset();
        return written;
    }

    std::string Settings() const { return testing::ReadAll(home + "Vellumar.dat"); }

    testing::TempDir dir;
    testing::ScriptedDialogs dialogs;
    /// Real, modal message boxes, for the tests that need one open.
    QtDialogs realBoxes;
    std::string home;
    std::string book;
    std::unique_ptr<ApplicationState> state;
    std::unique_ptr<ExitDialogs> exitDialogs;
    std::unique_ptr<QWidget> window;
    TFmMain* explorer = nullptr;
    TFmBook* reading = nullptr;
};

TEST_F(ProgramEndTest, AHugeBookFontStartsTheReadingWindowWithTheLargestFontInRange) {
    // Once a crash (a scratch bitmap that could not be made) and a hang at every start.
    for (const char* height : {"2000000", "20000", "-2000000"}) {
        SCOPED_TRACE(height);
        const std::string font = std::string("Tahoma,1,0,") + height + ",0,0,0,0";
        dir.Write("data/Vellumar.dat",
                  Reading() + "[face0]\nbookfont=" + font + "\ntitlefont=" + font + "\n");
        Start();
        ASSERT_TRUE(state->readingActive);
        // Loading clamps both stored fonts to a height of magnitude 256, and the reading window
        // draws with that size.
        EXPECT_EQ(std::abs(state->appearance.textFont.height), 256);
        EXPECT_EQ(std::abs(state->appearance.titleFont.height), 256);
        EXPECT_EQ(std::abs(reading->Book().Font().height), 256);
        EXPECT_FALSE(reading->Book().grab().isNull()) << "a page is drawn with it";
        explorer->close();
        EXPECT_TRUE(End());
        // The stored sign is kept: "-2000000" is written back as -256, and the two positive
        // heights as 256.
        EXPECT_NE(Settings().find("\nbookfont=Tahoma,1,0," +
                                  std::string(height[0] == '-' ? "-" : "") + "256,"),
                  std::string::npos)
            << Settings();
    }
}

TEST_F(ProgramEndTest, WindowsStoredOffEveryScreenComeBackOntoOne) {
    // Every stored position and size is out of range: negative or zero sizes, and coordinates far
    // off any screen.
    dir.Write("data/Vellumar.dat",
              "[general]\nmainleft=-50000\nmaintop=90000\nmainwidth=100000\nmainheight=0\n"
              "bookleft=3000000\nbooktop=-7\nbookwidth=-5\nbookheight=99999999\nbookmax=0\n");
    Start();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Reachable: the corner with the title bar and the middle on the screen, no larger than it.
    // (A window's frame may add a few pixels around these bounds.)
    for (QWidget* shown : {static_cast<QWidget*>(explorer), static_cast<QWidget*>(reading)}) {
        const QRect bounds = shown->geometry();
        EXPECT_TRUE(screen.contains(bounds.topLeft()) && screen.contains(bounds.center()))
            << bounds.x() << "," << bounds.y() << " on " << screen.width() << "x"
            << screen.height();
        EXPECT_LE(bounds.width(), screen.width());
        EXPECT_LE(bounds.height(), screen.height());
    }
    const GeneralSettings& general = state->general;
    // The clamped book rectangle is also written back into the general settings, not only applied
    // to the window.
    EXPECT_TRUE(screen.contains(
        QRect(general.bookleft, general.booktop, general.bookwidth, general.bookheight)));
}

TEST_F(ProgramEndTest, ASignalDismissesAnOpenMessageBoxAndSavesLikeAnExit) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        dir.Write("data/Vellumar.dat", Reading());
        fs::remove(home + "bookmarks.dat");
        // Real modal boxes are used so that the signal has an actual nested loop to break out of.
        // The scripted dialogs are restored after End.
        SetDialogs(&realBoxes);
        Start();
        ASSERT_TRUE(state->readingActive);
        reading->Book().TurnPage(3, PageMove::Absolute);
        const std::int64_t offset = reading->Book().Book().StartOffset();
        GracefulClose close(home, *exitDialogs);
        close.SetWindow(window.get());
        SignalPipe pipe([&close](int) { close.RequestBySignal(); });

        bool boxWasOpen = false;
        bool boxReturned = false;
        // The outer timer opens the modal box from inside the event loop. The inner timer fires 50
        // ms later, while the box's own loop runs. It records that a modal widget is active and
        // then raises the signal, which reaches close through the pipe.
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(50, [&] {
                boxWasOpen = QApplication::activeModalWidget() != nullptr;
                std::raise(signal);
            });
            Dialogs().Message("File Information", "novel.txt", MsgIcon::Information,
                              MsgButtons::Ok);
            boxReturned = true;
        });
        bool timedOut = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // If the close never quits the loop, the watchdog ends it with code 1 after ten seconds,
        // so the test fails instead of hanging.
        QObject::connect(&watchdog, &QTimer::timeout, [&timedOut] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        watchdog.start(10000);
        QApplication::exec();
        EXPECT_FALSE(timedOut);
        EXPECT_TRUE(boxWasOpen);
        EXPECT_TRUE(boxReturned);
        EXPECT_TRUE(explorer->ClosedForGood());
        EXPECT_TRUE(End());
        SetDialogs(&dialogs);
        EXPECT_NE(Settings().find("\nmainexit=0\n"), std::string::npos) << Settings();
        // The start offset of page 3, taken before the signal, must be what bookmarks.dat holds.
        EXPECT_EQ(ReadingPositions::Load(home + "bookmarks.dat").OffsetOf(book), offset);
    }
}

TEST_F(ProgramEndTest, AnEditUnsavedAtASignalIsKeptBesideTheDataAndTheBookLeftAsItWas) {
    dir.Write("data/Vellumar.dat", Reading());
    const std::string original = testing::ReadAll(book);
    Start();
    ASSERT_TRUE(state->readingActive);
    // The page text is replaced in memory and the modified flag is set by hand, which gives an
    // edit that was never saved.
    reading->Book().Book().ReplacePageText("edited\r\n");
    explorer->Flags().textModified = true;
    GracefulClose close(home, *exitDialogs);
    close.SetWindow(window.get());
    close.RequestBySignal();
    QApplication::exec();  // the close quits it
    EXPECT_TRUE(explorer->ClosedForGood());
    EXPECT_TRUE(dialogs.messages.empty()) << "nobody was asked";
    EXPECT_TRUE(End());
    EXPECT_EQ(testing::ReadAll(book), original);
    // The recovered copy is in the data folder, named after the book. It starts with the edited
    // page and runs on to the book's last line.
    const std::string kept = testing::ReadAll(home + "recovered-novel.txt");
    EXPECT_EQ(kept.substr(0, 8), "edited\r\n");
    EXPECT_NE(kept.find("line 299\r\n"), std::string::npos);
}

TEST_F(ProgramEndTest, WritesRefusedAtTheEndAreToldOnceInOneBoxOneLinePerFile) {
    dir.Write("data/Vellumar.dat", Reading());
    Start();
    ASSERT_TRUE(state->readingActive);
    // From here on every write fails, as on a full disk: the data folder is a plain file.
    fs::rename(home, dir.Path() / "moved");
    dir.Write("data", "");
    explorer->close();
    EXPECT_FALSE(End());
    std::string told;
    for (const auto& message : dialogs.messages) {
        told += message.text + "\n---\n";
    }
    ASSERT_EQ(dialogs.messages.size(), 1u) << told;
    const std::string text = dialogs.messages[0].text;
    EXPECT_EQ(dialogs.messages[0].caption, "Error");
    for (const char* file : {"Vellumar.dat", "bookmarks.dat"}) {
        // Each file must start its own line and be followed by ": ". Searching again from two
        // characters past that point must find no second mention.
        const std::size_t line = text.find("\n" + home + file + ": ");
        EXPECT_NE(line, std::string::npos) << text;
        EXPECT_EQ(text.find(home + file, line + 2), std::string::npos) << "named once: " << text;
    }
}

}  // namespace
}  // namespace vellumar
