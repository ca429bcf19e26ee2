#pragma once

#include <optional>
#include <span>
#include <string>

#include "book/PageGeometry.h"
#include "platform/CodePage.h"
#include "platform/TextMetrics.h"

namespace vellumar {

/// A place between characters of the visible screen.
struct ScreenPosition {
    /// Display line counted from the top of the screen, 0-based; in two-page view the right
    /// page's lines follow the left page's.
    int line = -1;
    /// 1-based byte position in that display line; its length + 1 is after the last character.
    int pos = 0;

    friend bool operator==(const ScreenPosition&, const ScreenPosition&) = default;
    /// Reading order: earlier line first, then smaller position.
    friend bool operator<(const ScreenPosition& a, const ScreenPosition& b) {
        return a.line < b.line || (a.line == b.line && a.pos < b.pos);
    }
};

/// The character under the control pixel (x, y), or nothing when the screen has no display
/// lines or the pointer is between the last text line and the bottom margin.
///
/// A pointer above or below the text rows takes the first or last row; left of the column it
/// takes the line's start, right of the column the place after its end. A character of several
/// bytes (in `page`) is hit as a whole: both halves give the position of its first byte. The line
/// break that ends a display line takes no room, so pointing right of a line's text gives the place
/// after the line break. `bodyFont` measures as the render draws.
std::optional<ScreenPosition> HitTest(const PageGeometry& geometry,
                                      std::span<const std::string> displayLines,
                                      const ITextMetrics& bodyFont, const CodePage& page, int x,
                                      int y);

/// Where the pointer is, for the cursor shape and page turning by clicks.
enum class CursorZone {
    LeftTurn = 0,   ///< the 25 pixels at the left edge: a click turns back
    RightTurn = 1,  ///< the 25 pixels at the right edge: a click turns forward
    Inside = 2,     ///< elsewhere inside the control
    Outside = 3     ///< outside the control (while the pointer is grabbed)
};

/// The pointer's shapes; the widget draws the hands itself.
enum class PointerShape { Normal, Hand, HandDown };

/// The zone of control pixel (x, y) in a control of `width` x `height`.
CursorZone ZoneAt(int width, int height, int x, int y);

/// The shape for a zone: a hand over the turn zones, pressed down while a button is held there.
PointerShape ShapeFor(CursorZone zone, bool buttonHeld);

/// The relative page turn a click in the zone asks for: -1, +1, or 0 for none.
int TurnForClick(CursorZone zone);

}  // namespace vellumar
