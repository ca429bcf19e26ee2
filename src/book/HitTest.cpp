/*
 * Maps pointer pixels to places in the screen's display lines and to page-turn zones. HitTest
 * chooses the page by the half of the control in two-page view, RowOnPage turns y into a row, and
 * PositionInLine measures growing prefixes of the line until one spans the pointer. ZoneAt sorts a
 * pixel by the 25-pixel edge strips; ShapeFor and TurnForClick derive the cursor shape and the
 * page turn from that zone.
 */
#include "book/HitTest.h"

#include <string_view>

#include "platform/CodePage.h"

namespace vellumar {
namespace {

constexpr int kTurnZoneWidth = 25;

/// Row on the page for y, or nothing when y lies below the last row but above the bottom margin.
std::optional<int> RowOnPage(const PageGeometry& geometry, int rows, int y) {
    if (y < geometry.marginTop) {
        return 0;
    }
    if (y > geometry.height - geometry.marginBottom) {
        return rows - 1;
    }
    // The last row whose top <= y <= bottom: y on a boundary belongs to the lower row.
    int row = (y - geometry.marginTop) / geometry.Pitch();
    if (row < rows) {
        return row;
    }
    // A y past the last row but no lower than where a further row would start still takes the last
    // row; only lower gives nothing.
    if (y <= geometry.LineTop(rows)) {
        return rows - 1;
    }
    return std::nullopt;
}

std::string_view WithoutLineBreak(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.remove_suffix(1);
    }
    return line;
}

/// Position in `line` for a pointer `dx` pixels right of the column's left edge.
int PositionInLine(std::string_view line, int dx, int columnWidth, const ITextMetrics& bodyFont,
                   const CodePage& page) {
    // The position after the last byte, counting the line break, since positions are 1-based.
    const int afterEnd = static_cast<int>(line.size()) + 1;
    if (dx < 0) {
        return 1;
    }
    if (dx > columnWidth) {
        return afterEnd;
    }
    std::string_view text = WithoutLineBreak(line);
    int before = 0;
    // Each character spans [before, after], and a pointer on a shared edge takes the earlier one.
    // With widths 8 and 8 and dx = 8, the result is position 1.
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t next = pos + page.CharLength(text, pos);
        // Prefix widths, as the render places each character, so kerning agrees with the picture.
        int after = bodyFont.TextWidth(text.substr(0, next));
        if (before <= dx && dx <= after) {
            return static_cast<int>(pos) + 1;
        }
        before = after;
        pos = next;
    }
    return afterEnd;
}

}  // namespace

std::optional<ScreenPosition> HitTest(const PageGeometry& geometry,
                                      std::span<const std::string> displayLines,
                                      const ITextMetrics& bodyFont, const CodePage& page, int x,
                                      int y) {
    const int rows = geometry.LinesPerPage();
    if (displayLines.empty() || rows <= 0) {
        return std::nullopt;
    }
    // Rows on the right page continue the numbering after the left page's rows.
    const bool rightPage = geometry.Pages() == 2 && x > geometry.width / 2;
    std::optional<int> row = RowOnPage(geometry, rows, y);
    if (!row) {
        return std::nullopt;
    }
    const int line = *row + (rightPage ? rows : 0);
    const int lineCount = static_cast<int>(displayLines.size());
    // A row below the screen's last display line, as on a short last screen, gives the place after
    // that line's end.
    if (line >= lineCount) {
        return ScreenPosition{lineCount - 1, static_cast<int>(displayLines.back().size()) + 1};
    }
    const int left = geometry.ColumnLeft(rightPage ? 1 : 0);
    return ScreenPosition{line, PositionInLine(displayLines[static_cast<std::size_t>(line)],
                                               x - left, geometry.ColumnWidth(), bodyFont, page)};
}

CursorZone ZoneAt(int width, int height, int x, int y) {
    if (x < 1 || x > width || y < 0 || y > height) {
        return CursorZone::Outside;
    }
    // The right strip is tested first. In a control 40 pixels wide, x = 20 lies in both strips and
    // turns forward.
    if (x > width - kTurnZoneWidth) {
        return CursorZone::RightTurn;
    }
    if (x < kTurnZoneWidth) {
        return CursorZone::LeftTurn;
    }
    return CursorZone::Inside;
}

PointerShape ShapeFor(CursorZone zone, bool buttonHeld) {
    if (zone != CursorZone::LeftTurn && zone != CursorZone::RightTurn) {
        return PointerShape::Normal;
    }
    return buttonHeld ? PointerShape::HandDown : PointerShape::Hand;
}

int TurnForClick(CursorZone zone) {
    switch (zone) {
        case CursorZone::LeftTurn:
            return -1;
        case CursorZone::RightTurn:
            return 1;
        case CursorZone::Inside:
        case CursorZone::Outside:
            break;
    }
    return 0;
}

}  // namespace vellumar
