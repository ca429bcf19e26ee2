/*
 * Moves a paced reading cursor over the screen's display lines and records where it has reached as
 * overlay marks, without touching the picture. The widget's timer calls Tick, which runs
 * StepsPerTick calls of FlashStep. Each step skips blanks, passes a whole double-byte character
 * and, unless the display kind is tdNone, adds or replaces the current line's mark. At the end of
 * a line PassLine moves to the next line. At the end of the screen it asks `turnPage`, clears the
 * overlay and sets a negative position that counts down as a pause.
 */
#include "book/SpeedReading.h"

#include <algorithm>

#include "book/IdeographicSpace.h"
#include "platform/CodePage.h"

namespace vellumar {
namespace {

constexpr int kMsPerMinute = 60000;
// Each full 6000 characters a minute adds one step per tick, which keeps the interval between 10
// ms (pace 5999 gives 1 step and 10 ms) and 60000 ms (pace 1).
constexpr int kPacePerExtraStep = 6000;

/// numerator / denominator rounded to the nearest integer, halves to the even neighbour.
int RoundHalfEven(int numerator, int denominator) {
    // Example: 120000 / 7000 gives quotient 17 and twice the remainder 2000, below 7000, so 17; 5
    // / 2 is a half with an even quotient, so it stays 2.
    int quotient = numerator / denominator;
    int twiceRemainder = 2 * (numerator % denominator);
    if (twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 != 0)) {
        ++quotient;
    }
    return quotient;
}

std::string WithoutLineBreaks(std::string_view bytes) {
    std::string text;
    for (char byte : bytes) {
        if (byte != '\r' && byte != '\n') {
            text += byte;
        }
    }
    return text;
}

}  // namespace

SpeedReading::SpeedReading() = default;

void SpeedReading::SetTimerInter(int charactersPerMinute) {
    // The requested pace is compared before clamping, so an out-of-range request is clamped and
    // recomputed each time it is made.
    if (charactersPerMinute == pace_) {
        return;
    }
    pace_ = std::clamp(charactersPerMinute, kMinPace, kMaxPace);
    stepsPerTick_ = pace_ / kPacePerExtraStep + 1;
    // Example: pace 12000 gives 3 steps and 180000 / 12000 = 15 ms, so 3 steps every 15 ms make
    // 200 steps a second.
    interval_ = RoundHalfEven(stepsPerTick_ * kMsPerMinute, pace_);
}

bool SpeedReading::SetTimerEnabled(bool enabled) {
    if (enabled == enabled_) {
        return false;
    }
    enabled_ = enabled;
    return true;
}

bool SpeedReading::SetFlashReadTp(TFlashReadTp guide) {
    if (guide == guide_) {
        return false;
    }
    guide_ = guide;
    return true;
}

void SpeedReading::ResetCursor() {
    flashPos_ = 1;
    flashLine_ = 0;
    overlay_.clear();
}

SpeedReading::TickResult SpeedReading::Tick(const FlashScreen& screen,
                                            const std::function<bool()>& turnPage) {
    TickResult result;
    if (!enabled_) {
        return result;
    }
    // A step that stops at the end of the book ends the tick, so no later step walks a screen that
    // did not turn.
    for (int step = 0; step < stepsPerTick_ && !result.stopped; ++step) {
        TickResult stepResult = FlashStep(screen, turnPage);
        result.overlayChanged = result.overlayChanged || stepResult.overlayChanged;
        result.stopped = stepResult.stopped;
    }
    return result;
}

SpeedReading::TickResult SpeedReading::FlashStep(const FlashScreen& screen,
                                                 const std::function<bool()>& turnPage) {
    ++flashPos_;
    // Negative positions set by PassLine count up to zero one step at a time, drawing nothing.
    if (flashPos_ <= 0) {
        return {};  // pausing
    }
    if (flashLine_ < 0 || flashLine_ >= static_cast<int>(screen.displayLines.size())) {
        // The screen got shorter under the cursor (a resize): it is done.
        return PassLine(screen, turnPage);
    }
    const std::string& line = screen.displayLines[static_cast<std::size_t>(flashLine_)];
    const int length = static_cast<int>(line.size());
    // Blanks are passed in the same step as the next character, so a space never takes a step of
    // its own.
    AdvanceOverBlanks(line);
    // A double-byte character is passed in one step.
    if (flashPos_ <= length) {
        std::size_t at = static_cast<std::size_t>(flashPos_ - 1);
        if (CodePage::Running().ClassOf(line, at) == CharClass::Lead &&
            CodePage::Running().CharLength(line, at) == 2) {
            ++flashPos_;
        }
    }
    TickResult result;
    if (flashPos_ <= length && display_ != TTimerDisTp::tdNone) {
        AddMark(screen, line);
        result.overlayChanged = true;
    }
    // Reaching exactly the line's length passes the line at once, and the next step starts it at
    // position 1.
    if (flashPos_ >= length) {
        TickResult passed = PassLine(screen, turnPage);
        result.overlayChanged = result.overlayChanged || passed.overlayChanged;
        result.stopped = passed.stopped;
    }
    return result;
}

void SpeedReading::AdvanceOverBlanks(const std::string& line) {
    const std::string& wideSpace = IdeographicSpace();
    const int length = static_cast<int>(line.size());
    while (flashPos_ <= length) {
        std::size_t at = static_cast<std::size_t>(flashPos_ - 1);
        if (line[at] == ' ') {
            flashPos_ += 1;
        } else if (!wideSpace.empty() && flashPos_ < length &&
                   line.compare(at, 2, wideSpace) == 0) {
            flashPos_ += 2;
        } else {
            break;
        }
    }
}

void SpeedReading::AddMark(const FlashScreen& screen, const std::string& line) {
    const PageGeometry& geometry = screen.geometry;
    const int rows = geometry.LinesPerPage();
    // With two pages, display lines from LinesPerPage on belong to the right column, counted from
    // its top.
    const bool rightPage = geometry.Pages() == 2 && flashLine_ >= rows;
    const int x = geometry.ColumnLeft(rightPage ? 1 : 0);
    const int y = geometry.LineTop(rightPage ? flashLine_ - rows : flashLine_);

    // Line-break bytes are dropped so they add no width to the mark.
    const std::string passed =
        WithoutLineBreaks(std::string_view(line).substr(0, static_cast<std::size_t>(flashPos_)));
    const int width = screen.bodyFont.TextWidth(passed);
    const int height = screen.bodyFont.LineHeight();

    CursorMark mark;
    mark.line = flashLine_;
    mark.left = x;
    mark.right = x + width;
    if (display_ == TTimerDisTp::tdCover) {
        mark.kind = CursorMark::Kind::Cover;
        // The band covers the middle half of the text height: for a height of 17, rows y+4 to
        // y+12.
        mark.top = y + height / 4;
        mark.bottom = y + (height / 4) * 3;
    } else {
        mark.kind = CursorMark::Kind::Underline;
        mark.top = y + geometry.lineHeight;
        mark.bottom = mark.top;
    }
    // A later mark on the same line covers more of it and replaces the earlier one.
    if (!overlay_.empty() && overlay_.back().line == flashLine_) {
        overlay_.back() = mark;
    } else {
        overlay_.push_back(mark);
    }
}

SpeedReading::TickResult SpeedReading::PassLine(const FlashScreen& screen,
                                                const std::function<bool()>& turnPage) {
    TickResult result;
    flashPos_ = 0;
    ++flashLine_;
    if (flashLine_ < static_cast<int>(screen.displayLines.size())) {
        return result;
    }
    // When the page cannot turn, the timer is disabled here and `stopped` tells the widget to stop
    // its own.
    if (!turnPage()) {
        enabled_ = false;
        result.stopped = true;
    }
    // A page turn, even a refused one, repaints the screen: no mark remains.
    overlay_.clear();
    result.overlayChanged = true;
    // The pause counts steps; several steps run per tick at fast paces, so it is scaled by
    // them to last about the same time at every pace.
    flashPos_ = -(kPauseAfterTurnMs / interval_) * stepsPerTick_;
    flashLine_ = 0;
    return result;
}

}  // namespace vellumar
