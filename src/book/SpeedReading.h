#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "book/PageGeometry.h"
#include "book/ReadingGuide.h"
#include "platform/CodePage.h"
#include "platform/TextMetrics.h"

namespace vellumar {

/// How the speed-reading cursor shows the passed text.
enum class TTimerDisTp {
    tdCover = 0,  ///< a band in paper colour hides the middle of the passed text
    tdLine = 1,   ///< the passed text is underlined
    tdNone = 2    ///< nothing is drawn; pages still turn at the pace
};

/// A shape the cursor leaves over the finished picture. It is never drawn into the picture: the
/// widget paints the overlay after copying the picture, and the next render clears it.
struct CursorMark {
    enum class Kind {
        Cover,     ///< rectangle [left, right) x [top, bottom) filled with the paper colour and
                   ///< outlined in the body text colour
        Underline  ///< 1-pixel line in the body text colour from (left, top) to (right, top),
                   ///< the end point excluded; bottom equals top
    };
    Kind kind = Kind::Cover;
    int line = 0;  ///< display line the mark belongs to
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const CursorMark&, const CursorMark&) = default;
};

/// What a cursor step needs of the visible screen.
struct FlashScreen {
    const PageGeometry& geometry;
    std::span<const std::string> displayLines;  ///< the book's `DisplayLines`
    const ITextMetrics& bodyFont;               ///< its `LineHeight` is the height of drawn text
};

/// Paced speed reading: a cursor runs through the visible text at a number of characters per
/// minute and turns the page by itself at the end of the screen.
///
/// The widget owns the timer: it runs it every `Interval()` ms while `TimerEnabled()` and calls
/// `Tick` on each timeout. After `Tick` it repaints when the overlay changed and stops its timer
/// when `stopped` is set. `ResetCursor` belongs in the widget's `TurnPage`, `TextChanged` and
/// selection replacement; `ClearOverlay` in every render of the picture.
class SpeedReading {
public:
    /// The code page of the display lines it walks (a book's `Encoding`).
    void SetEncoding(const CodePage& page) { page_ = &page; }
    static constexpr int kMinPace = 1;
    static constexpr int kMaxPace = 60000;
    /// About this long the cursor waits on a new screen after turning the page itself.
    static constexpr int kPauseAfterTurnMs = 1500;

    struct TickResult {
        bool overlayChanged = false;  ///< repaint the widget (not the picture)
        bool stopped = false;         ///< the end of the book was reached: stop the timer
    };

    /// Stopped; 1000 characters a minute as 1 step every 60 ms; covering; no guide.
    SpeedReading();

    /// Pace in characters per minute, 1..60000.
    int TimerInter() const { return pace_; }
    /// Clamps the pace to 1..60000 and derives the steps per tick and the interval.
    void SetTimerInter(int charactersPerMinute);
    /// Cursor steps made on each timer tick.
    int StepsPerTick() const { return stepsPerTick_; }
    /// Timer interval in milliseconds.
    int Interval() const { return interval_; }

    bool TimerEnabled() const { return enabled_; }
    /// True when the state changed: start or stop the timer.
    bool SetTimerEnabled(bool enabled);

    TTimerDisTp TimerDisTp() const { return display_; }
    void SetTimerDisTp(TTimerDisTp display) { display_ = display; }

    TFlashReadTp FlashReadTp() const { return guide_; }
    /// True when the guide changed: redraw the picture.
    bool SetFlashReadTp(TFlashReadTp guide);

    /// Display line of the cursor, 0-based over the whole screen.
    int FlashLine() const { return flashLine_; }
    /// Byte position of the cursor's end in that line; 0 or less while the cursor pauses.
    int FlashPos() const { return flashPos_; }
    /// Back to the screen's start, overlay cleared.
    void ResetCursor();

    /// One timer tick: `StepsPerTick` cursor steps. `turnPage` turns to the next screen and
    /// says whether it could (the widget's `TurnPage(1, 1)`, which also calls `ResetCursor`).
    TickResult Tick(const FlashScreen& screen, const std::function<bool()>& turnPage);
    /// One cursor step.
    TickResult FlashStep(const FlashScreen& screen, const std::function<bool()>& turnPage);

    /// The marks drawn since the last render, at most one per display line.
    const std::vector<CursorMark>& Overlay() const { return overlay_; }
    void ClearOverlay() { overlay_.clear(); }

private:
    void AdvanceOverBlanks(const std::string& line);
    void AddMark(const FlashScreen& screen, const std::string& line);
    TickResult PassLine(const FlashScreen& screen, const std::function<bool()>& turnPage);

    int pace_ = 1000;
    int stepsPerTick_ = 1;
    int interval_ = 60;
    bool enabled_ = false;
    TTimerDisTp display_ = TTimerDisTp::tdCover;
    TFlashReadTp guide_ = TFlashReadTp::frNone;
    int flashLine_ = 0;
    int flashPos_ = 1;
    std::vector<CursorMark> overlay_;
    const CodePage* page_ = &CodePage::Running();
};

}  // namespace vellumar
