// The reading window keeps the bounds of its normal state through full screen and maximizing:
// leaving full screen gives the window back as it was, maximized when it was, and the bounds it
// stores are the ones it comes back to on the next start, never shifted.
#include <gtest/gtest.h>

#include "FakeExplorer.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "reading/BookCommands.h"
#include "reading/UnBook.h"
#include "windows/StatusPanels.h"

namespace vellumar {
namespace {

using testing::FakeExplorer;
using testing::ReadingFixtureState;
using testing::ScriptedBookDialogs;
using testing::ScriptedDialogs;
using testing::TempDir;

class NormalBoundsTest : public ::testing::Test {
protected:
    /// The window as the settings describe it, shown for reading.
    void Start(QRect bounds, bool maximized, bool fullScreen) {
        GeneralSettings& general = fixture.state.general;
        general.bookmax = fullScreen;
        general.bookwinmax = maximized;
        general.bookleft = bounds.left();
        general.booktop = bounds.top();
        general.bookwidth = bounds.width();
        general.bookheight = bounds.height();
        window = std::make_unique<TFmBook>(fixture.state, explorer, &bookDialogs);
        explorer.reading = window.get();
        window->ShowForReading();
    }

    GeneralSettings Stored() const {
        GeneralSettings stored;
        window->StoreWindowState(stored);
        return stored;
    }

    static QRect BoundsOf(const GeneralSettings& general) {
        return {general.bookleft, general.booktop, general.bookwidth, general.bookheight};
    }

    const QRect normal{20, 25, 640, 480};
    TempDir dir;
    ScriptedDialogs messages;
    FakeExplorer explorer;
    ScriptedBookDialogs bookDialogs;
    ReadingFixtureState fixture{dir.Path()};
    std::unique_ptr<TFmBook> window;
};

TEST_F(NormalBoundsTest, AWindowMaximizedBeforeFullScreenIsMaximizedAgainAfterIt) {
    Start(normal, true, true);
    ASSERT_TRUE(window->FullScreen());
    window->MenuItemClick(kCmdFullScreen);
    EXPECT_FALSE(window->FullScreen());
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(window->Status().isVisible());
    const GeneralSettings stored = Stored();
    EXPECT_FALSE(stored.bookmax);
    EXPECT_TRUE(stored.bookwinmax);
    EXPECT_EQ(BoundsOf(stored), normal);
    window->showNormal();
    EXPECT_EQ(QRect(window->pos(), window->size()), normal);
}

TEST_F(NormalBoundsTest, AWindowTheReaderMaximizesStoresTheBoundsItWasShownAt) {
    Start(normal, false, false);
    const QRect shown(window->pos(), window->size());
    window->showMaximized();
    const GeneralSettings stored = Stored();
    EXPECT_TRUE(stored.bookwinmax);
    EXPECT_EQ(BoundsOf(stored), shown);
}

}  // namespace
}  // namespace vellumar
