#pragma once

#include <string_view>
#include <vector>

#include "book/PageGeometry.h"
#include "platform/Canvas.h"
#include "platform/CodePage.h"

namespace vellumar {

/// Reading guides that mark the ends of a paragraph's display lines, so the eye can zig-zag
/// through it. Lines of kind 1 (3rd, 5th, ... of a long paragraph) and kind 2 (2nd, 4th, ...)
/// get one; kind 0 lines never do.
enum class TFlashReadTp { frNone = 0, frSymbol = 1, frColor = 2, frSaw = 3 };

/// The colour of a character the colour guide picks out.
inline constexpr Color kGuideColor = 0x0000FF;
/// The fill of the symbol guide's triangles.
inline constexpr Color kGuideSymbolFill = 0x000000;

/// What the render does for one display line under a guide.
struct LineGuide {
    /// Pixels the line's text moves right of the column's edge (negative: left); the ruled
    /// lines, page number and title stay put.
    int textShift = 0;
    /// 1-based byte position of the character drawn in `kGuideColor`; 0 for none.
    int colouredPos = 0;
    /// A filled triangle drawn after the line's text, in the margin beside it; empty for none.
    std::vector<Point> triangle;
};

/// The guide for display line `line` of kind `lineKind` whose text column starts at
/// `columnLeft` and whose top is `lineTop`; the line's text is in `page`.
LineGuide GuideForLine(TFlashReadTp guide, int lineKind, std::string_view line,
                       const PageGeometry& geometry, int columnLeft, int lineTop,
                       const CodePage& page);

}  // namespace vellumar
