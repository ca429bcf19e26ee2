// The options and installation dialogs as the two real top windows open them.
#include "app/OptionsWindows.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTabWidget>
#include <memory>
#include <string>
#include <vector>

#include "BothWindows.h"
#include "app/Lifecycle.h"
#include "app/WindowStartup.h"
#include "explorer/UnMain.h"
#include "options/FmCfg.h"
#include "reading/BookCommands.h"
#include "reading/UnBook.h"

namespace vellumar {
namespace {

/// How far a centre may be off: a dialog first placed before its frame exists lands within the
/// frame's width of the exact place.
constexpr int kFrame = 6;

/// A dialog as it was about to be shown.
struct Shown {
    QDialog* dialog = nullptr;
    QPoint centre;
    int page = -1;
};

// Builds both real top windows through StartWindows over a settings file in the test folder. It
// then gives the options windows a runner that records each dialog instead of showing it, so the
// tests can check which dialog would appear, on which page and where.
class OptionsWindowsTest : public testing::BothWindows {
protected:
    void SetUp() override {
        std::string text;
        for (int i = 0; i < 100; ++i) {
            text += "line " + std::to_string(i) + "\r\n";
        }
        book_ = dir.Write("books/a.txt", text).string();
        // The last folder points at the books folder holding the hundred-line book written just
        // above.
        dir.Write("data/Vellumar.dat",
                  "[general]\nlastdir=" + dir.Path().string() + "/books/\nmainexit=1\n");
        LoadApplicationState(state, home, "", "/");
        window_ = StartWindows(state, MakeBookWindow);
        // The first window is taken as the explorer, and the reading window and OptionsWindows
        // child are reached from it. Both must exist before any test runs.
        explorer_ = static_cast<TFmMain*>(window_.get());
        reading_ = dynamic_cast<TFmBook*>(explorer_->ReadingWindow());
        options_ = explorer_->findChild<OptionsWindows*>();
        ASSERT_NE(reading_, nullptr);
        ASSERT_NE(options_, nullptr);
        // The runner returns at once without exec, so no dialog waits for input. The page is -1
        // for any dialog that is not a TFmCfg.
        options_->SetDialogRunner([this](QDialog& dialog) {
            const auto* cfg = dynamic_cast<TFmCfg*>(&dialog);
            shown_.push_back({&dialog, dialog.frameGeometry().center(),
                              cfg != nullptr ? cfg->PageControl1->currentIndex() : -1});
        });
    }

    void TearDown() override {
        // Preparation a test started is waited for before the explorer closes and the window is
        // freed.
        WaitForPreparation();
        explorer_->close();
        window_.reset();
    }

    std::string book_;
    std::unique_ptr<QWidget> window_;
    TFmMain* explorer_ = nullptr;
    TFmBook* reading_ = nullptr;
    OptionsWindows* options_ = nullptr;
    std::vector<Shown> shown_;
};

TEST_F(OptionsWindowsTest, SpeedReadOptionsOfTheReadingWindowOpenTheSpeedPageOverIt) {
    ASSERT_TRUE(explorer_->OpenPath(book_, true));
    ASSERT_TRUE(explorer_->OpenForReading());
    WaitForPreparation();
    ASSERT_TRUE(reading_->isVisible());
    reading_->setGeometry(120, 90, 500, 400);
    // The page is set to 0 first, so finding 3 afterwards shows that the command itself moved to
    // the speed-reading page.
    options_->Options().PageControl1->setCurrentIndex(0);

    reading_->MenuItemClick(kCmdSpeedOptions);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].dialog, &options_->Options());
    EXPECT_EQ(shown_[0].page, 3) << "the speed-reading page";
    EXPECT_LE((shown_[0].centre - reading_->frameGeometry().center()).manhattanLength(), kFrame);
}

TEST_F(OptionsWindowsTest, EachDialogOpensCentredOverTheWindowThatAskedForIt) {
    explorer_->setGeometry(60, 40, 600, 450);
    const QPoint first = explorer_->frameGeometry().center();
    // The first command is sent again after the window moves. The runner records three showings,
    // and the first and third are one and the same dialog object.
    explorer_->ExecuteCommand(81);
    explorer_->ExecuteCommand(82);
    // The options dialog is kept: the next showing follows the window to where it went.
    explorer_->move(150, 120);
    const QPoint moved = explorer_->frameGeometry().center();
    ASSERT_NE(moved, first);
    explorer_->ExecuteCommand(81);
    ASSERT_EQ(shown_.size(), 3u);
    EXPECT_LE((shown_[0].centre - first).manhattanLength(), kFrame);
    EXPECT_EQ(shown_[1].dialog->windowTitle(), "Vellumar Install Configure");
    EXPECT_LE((shown_[1].centre - first).manhattanLength(), kFrame);
    EXPECT_EQ(shown_[2].dialog, shown_[0].dialog);
    EXPECT_LE((shown_[2].centre - moved).manhattanLength(), kFrame);
}

}  // namespace
}  // namespace vellumar
