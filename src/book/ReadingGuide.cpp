#include "book/ReadingGuide.h"

#include "platform/CodePage.h"

namespace vellumar {
namespace {

constexpr int kStartOfParagraphSide = 1;  // kind of a line whose guide sits at its start
constexpr int kEndOfParagraphSide = 2;    // kind of a line whose guide sits at its end

/// 1-based position of the last character before the line break, or 0 for an empty line.
int LastCharacterPos(std::string_view line, const CodePage& page) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.remove_suffix(1);
    }
    int last = 0;
    for (std::size_t pos = 0; pos < line.size(); pos += page.CharLength(line, pos)) {
        last = static_cast<int>(pos) + 1;
    }
    return last;
}

std::vector<Point> Triangle(int kind, int left, int columnWidth, int height, int top) {
    const int half = height / 2;
    if (kind == kStartOfParagraphSide) {
        // Left of the column, pointing at the line's start.
        return {{left - height - half, top},
                {left - half, top + half},
                {left - height - half, top + height}};
    }
    const int right = left + columnWidth;
    return {{right + half, top}, {right + height + half, top + half}, {right + half, top + height}};
}

}  // namespace

LineGuide GuideForLine(TFlashReadTp guide, int lineKind, std::string_view line,
                       const PageGeometry& geometry, int columnLeft, int lineTop,
                       const CodePage& page) {
    LineGuide result;
    if (lineKind != kStartOfParagraphSide && lineKind != kEndOfParagraphSide) {
        return result;
    }
    const int height = geometry.lineHeight;
    const bool atStart = lineKind == kStartOfParagraphSide;
    switch (guide) {
        case TFlashReadTp::frNone:
            break;
        case TFlashReadTp::frSymbol:
            result.triangle =
                Triangle(lineKind, columnLeft, geometry.ColumnWidth(), height, lineTop);
            break;
        case TFlashReadTp::frColor:
            result.colouredPos = atStart ? (line.empty() ? 0 : 1) : LastCharacterPos(line, page);
            break;
        case TFlashReadTp::frSaw:
            result.textShift = atStart ? -(height / 2) : height / 2;
            break;
    }
    return result;
}

}  // namespace vellumar
