#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FixedMetrics.h"
#include "book/SpeedReading.h"

namespace vellumar {
namespace {

const testing::FixedMetrics kFont(8, 16, 16);

PageGeometry OnePage() {
    PageGeometry g;
    g.width = 400;
    g.height = 310;
    g.lineHeight = 16;
    g.lineSpace = 4;  // rows 20 pixels apart from y = 20
    g.pageShows = 1;
    g.marginLeft = g.marginRight = g.marginTop = g.marginBottom = 20;
    return g;
}

/// Turns pages on request and counts them; `pages` screens can still be reached.
struct PageTurner {
    int pages = 0;
    int asked = 0;
    bool operator()() {
        ++asked;
        if (pages == 0) {
            return false;
        }
        --pages;
        return true;
    }
};

TEST(SpeedReadingTest, PaceGivesStepsAndInterval) {
    struct Case {
        int pace;
        int storedPace;
        int steps;
        int interval;
    };
    // 24000 gives 12.5 ms and 40000 10.5 ms: halves round to the even neighbour.
    const Case cases[] = {
        {1200, 1200, 1, 50},   {6000, 6000, 2, 20},    {60000, 60000, 11, 11},
        {0, 1, 1, 60000},      {70000, 60000, 11, 11}, {11000, 11000, 2, 11},
        {24000, 24000, 5, 12}, {40000, 40000, 7, 10},
    };
    for (const Case& c : cases) {
        SpeedReading speed;
        speed.SetTimerInter(c.pace);
        EXPECT_EQ(speed.TimerInter(), c.storedPace) << c.pace;
        EXPECT_EQ(speed.StepsPerTick(), c.steps) << c.pace;
        EXPECT_EQ(speed.Interval(), c.interval) << c.pace;
    }
    SpeedReading fresh;  // 1000 a minute, never set: one step every 60 ms
    EXPECT_EQ(fresh.TimerInter(), 1000);
    EXPECT_EQ(fresh.StepsPerTick(), 1);
    EXPECT_EQ(fresh.Interval(), 60);
    EXPECT_FALSE(fresh.TimerEnabled());
}

/// Cursor positions after each step spent on the screen's second line, until it is passed.
std::vector<int> StepsThroughSecondLine(const std::string& line) {
    const PageGeometry geometry = OnePage();
    const std::vector<std::string> lines = {"x", line, "more"};
    SpeedReading speed;
    PageTurner turner;
    FlashScreen screen{geometry, lines, kFont};
    speed.FlashStep(screen, std::ref(turner));  // the first line of a screen takes one step
    std::vector<int> positions;
    while (speed.FlashLine() == 1) {
        speed.FlashStep(screen, std::ref(turner));
        positions.push_back(speed.FlashLine() == 1 ? speed.FlashPos() : -1);
    }
    return positions;
}

TEST(SpeedReadingTest, StepsSkipBlanksAndPassDoubleByteCharactersWhole) {
    struct Case {
        const char* what;
        std::string line;
        std::vector<int> positions;  // -1: the step that finishes the line
    };
    const Case cases[] = {
        {"a full-width space costs no step",
         "ab\xA1\xA1"
         "cd",
         {1, 2, 5, -1}},
        {"an ASCII space costs no step", "a b", {1, -1}},
        {"double-byte characters take one step each", "\xD6\xD0\xCE\xC4", {2, -1}},
        {"a space before a double-byte character", " \xD6\xD0", {-1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StepsThroughSecondLine(c.line), c.positions) << c.what;
    }
}

TEST(SpeedReadingTest, TheFirstStepOfAScreenPassesTwoBytes) {
    const PageGeometry geometry = OnePage();
    const std::vector<std::string> lines = {"abcdef"};
    SpeedReading speed;
    PageTurner turner;
    speed.FlashStep({geometry, lines, kFont}, std::ref(turner));
    EXPECT_EQ(speed.FlashPos(), 2);
    ASSERT_EQ(speed.Overlay().size(), 1u);
    EXPECT_EQ(speed.Overlay()[0].right, 20 + 16);
}

TEST(SpeedReadingTest, CoverAndUnderlineMarkThePassedText) {
    const PageGeometry geometry = OnePage();
    const std::vector<std::string> lines = {"x",
                                            "ab\xA1\xA1"
                                            "cd\r\n"};
    for (TTimerDisTp style : {TTimerDisTp::tdCover, TTimerDisTp::tdLine, TTimerDisTp::tdNone}) {
        SpeedReading speed;
        speed.SetTimerDisTp(style);
        PageTurner turner;
        for (int step = 0; step < 4; ++step) {  // "x", "a", "b", then over the space to "c"
            speed.FlashStep({geometry, lines, kFont}, std::ref(turner));
        }
        ASSERT_EQ(speed.FlashPos(), 5);
        if (style == TTimerDisTp::tdNone) {
            EXPECT_TRUE(speed.Overlay().empty());
            continue;
        }
        // "x" was passed by the screen's first step without a mark; the second line's marks
        // replaced one another.
        ASSERT_EQ(speed.Overlay().size(), 1u);
        const CursorMark& mark = speed.Overlay()[0];
        EXPECT_EQ(mark.line, 1);
        EXPECT_EQ(mark.left, 20);
        EXPECT_EQ(mark.right, 20 + 8 + 8 + 16 + 8);  // "ab", the wide space, "c"
        if (style == TTimerDisTp::tdCover) {
            // Text height 16 from the row's top at 40: the band from 40 + 4 to 40 + 12.
            EXPECT_EQ(mark.kind, CursorMark::Kind::Cover);
            EXPECT_EQ(mark.top, 44);
            EXPECT_EQ(mark.bottom, 52);
        } else {
            EXPECT_EQ(mark.kind, CursorMark::Kind::Underline);
            EXPECT_EQ(mark.top, 40 + 16);
            EXPECT_EQ(mark.bottom, mark.top);
        }
    }
}

TEST(SpeedReadingTest, TwoPagesHandTheCursorFromTheLeftPageToTheRight) {
    PageGeometry geometry = OnePage();
    geometry.width = 800;
    geometry.height = 100;  // 3 rows a page
    geometry.pageShows = 2;
    const std::vector<std::string> lines = {"a", "b", "c", "d", "e", "f"};
    SpeedReading speed;
    PageTurner turner;
    for (int step = 0; step < 4; ++step) {
        speed.FlashStep({geometry, lines, kFont}, std::ref(turner));
    }
    ASSERT_FALSE(speed.Overlay().empty());
    const CursorMark& mark = speed.Overlay().back();
    EXPECT_EQ(mark.line, 3);
    EXPECT_EQ(mark.left, 400 + 20);  // the right column
    EXPECT_EQ(mark.top, 20 + 4);     // its first row
}

TEST(SpeedReadingTest, EndOfScreenTurnsThePageAndPausesAboutOneAndAHalfSeconds) {
    const PageGeometry geometry = OnePage();
    // The second line is long enough that no tick runs from the pause through the screen.
    const std::vector<std::string> lines = {"ab", std::string(40, 'c')};
    for (int pace : {1000, 6000, 60000}) {
        SpeedReading speed;
        speed.SetTimerInter(pace);
        speed.SetTimerEnabled(true);
        PageTurner turner{.pages = 5};
        FlashScreen screen{geometry, lines, kFont};
        int ticks = 0;
        while (turner.asked == 0) {
            speed.Tick(screen, std::ref(turner));
        }
        EXPECT_EQ(speed.FlashLine(), 0);
        EXPECT_TRUE(speed.Overlay().empty()) << "the turned page starts uncovered";
        while (speed.FlashPos() <= 0) {
            speed.Tick(screen, std::ref(turner));
            ++ticks;
        }
        EXPECT_NEAR(ticks * speed.Interval(), 1500, 100) << pace;
        EXPECT_TRUE(speed.TimerEnabled());
    }
}

TEST(SpeedReadingTest, TheEndOfTheBookStopsTheTimer) {
    const PageGeometry geometry = OnePage();
    const std::vector<std::string> lines = {"ab"};
    SpeedReading speed;
    speed.SetTimerEnabled(true);
    PageTurner lastScreen;
    SpeedReading::TickResult result = speed.Tick({geometry, lines, kFont}, std::ref(lastScreen));
    EXPECT_TRUE(result.stopped);
    EXPECT_FALSE(speed.TimerEnabled());
    EXPECT_TRUE(speed.Overlay().empty());
    // A tick after the stop does nothing.
    EXPECT_FALSE(speed.Tick({geometry, lines, kFont}, std::ref(lastScreen)).overlayChanged);

    // An empty screen (an empty book) stops at once instead of reading past its lines.
    SpeedReading onEmpty;
    onEmpty.SetTimerEnabled(true);
    PageTurner none;
    EXPECT_TRUE(onEmpty.Tick({geometry, {}, kFont}, std::ref(none)).stopped);
}

TEST(SpeedReadingTest, ATickRunsItsStepsAndAResetStartsTheScreenAgain) {
    const PageGeometry geometry = OnePage();
    const std::vector<std::string> lines = {"abcdefgh"};
    SpeedReading speed;
    speed.SetTimerInter(6000);
    PageTurner turner;
    EXPECT_FALSE(speed.Tick({geometry, lines, kFont}, std::ref(turner)).overlayChanged)
        << "stopped";
    speed.SetTimerEnabled(true);
    EXPECT_TRUE(speed.Tick({geometry, lines, kFont}, std::ref(turner)).overlayChanged);
    EXPECT_EQ(speed.FlashPos(), 3);
    speed.ResetCursor();
    EXPECT_EQ(speed.FlashPos(), 1);
    EXPECT_EQ(speed.FlashLine(), 0);
    EXPECT_TRUE(speed.Overlay().empty());
}

}  // namespace
}  // namespace vellumar
