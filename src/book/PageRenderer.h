#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "book/BookColors.h"
#include "book/PageGeometry.h"
#include "book/ReadingGuide.h"
#include "book/Smoothing.h"
#include "book/TextAttr.h"
#include "platform/Canvas.h"
#include "platform/CodePage.h"

namespace vellumar {

/// Everything of the book's appearance that the picture shows, besides its geometry.
struct PageLook {
    bool showRingBinder = true;
    bool showLines = true;
    bool showMargin = true;
    bool showPageCnt = false;
    Color paperColor = 0xFFFFFF;
    Color lineColor = 0xF6ACA5;
    Color marginColor = 0x8F8FFF;
    int marginPosition = 20;
    std::string title = "THIS IS TITLE";  ///< UTF-8; usually the book's path
    FontSpec font;                        ///< body font; its colour is the text colour
    FontSpec titleFont;
    bool fontSmooth = true;
    TFlashReadTp guide = TFlashReadTp::frNone;  ///< reading guide beside the lines
};

/// The selection in reading order. A character is selected when its first byte lies between
/// (startLine, startPos) inclusive and (endLine, endPos) exclusive; lines before the end line
/// are selected up to their end.
struct SelectionRange {
    bool visible = false;
    int startLine = -1;
    std::int64_t startPos = 0;
    int endLine = -1;
    std::int64_t endPos = 0;

    bool Covers(int line, std::int64_t pos, std::int64_t lineLength) const;
};

/// What the visible screen holds: its display lines and what is drawn over them.
struct ScreenView {
    std::span<const std::string> lines;  ///< display lines of both pages, in order
    std::span<const int> kinds;          ///< display line kinds for the reading guides
    std::span<const TextAttr> marks;
    int curPage = 1;  ///< the screen's 1-based index, for the page numbers
    bool foundOnPage = false;
    int foundLine = -1;
    std::int64_t foundChar = 0;  ///< 0-based byte position of the find hit in `foundLine`
    std::int64_t foundLength = 0;
    SelectionRange selection;
    /// The code page of `lines`.
    const CodePage* encoding = &CodePage::Running();
};

/// Renders one screen of a book into a picture: paper, binding and leaf edges, rules, header
/// rule, text with marks, find hit and selection, page numbers and the title. Draws through the
/// canvas only; smoothed characters go through `Smoothing`.
class PageRenderer {
public:
    PageRenderer(ICanvas& picture, Smoothing& smoothing);

    /// Renders the screen at the geometry's size and returns the bytes of the selected
    /// characters, in order.
    std::string Render(const PageGeometry& geometry, const PageLook& look,
                       const ScreenView& screen);

private:
    void DrawBinding(int page);
    void DrawRules(int x);
    void DrawPageText(int page, int x);
    void DrawLine(int index, int lineOnPage, int x);
    void DrawPageNumber(int page, int x);
    void DrawTitle(int x);

    void VerticalLine(int x, int width, Color color);
    void PenLine(Point from, Point to, Color color, int width);
    void UseFont(const FontSpec& font);
    void UseColors(Color text, Color background);
    void DrawChar(int x, int y, std::string_view character);
    void DrawString(int x, int y, std::string_view text);
    int StringWidth(std::string_view text);

    ICanvas& picture_;
    Smoothing& smoothing_;
    const PageGeometry* geometry_ = nullptr;
    const PageLook* look_ = nullptr;
    const ScreenView* screen_ = nullptr;
    Color text_ = 0;
    Color background_ = 0;
    Color lastPen_ = 0;
    std::string selected_;
};

}  // namespace vellumar
