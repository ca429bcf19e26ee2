/*
 * Draws one screen of a book onto a canvas. Render stores the geometry, look and screen for the
 * private helpers, fills the paper, then for each page draws the binding, the border lines, the
 * rules, the text, the page number and the title. Text is drawn a character at a time, each placed
 * at the summed canvas widths of those before it, with colours chosen per character from marks,
 * the find hit and the selection. UseColors keeps text_, background_ and the smoothing colours in
 * step, and PenLine records the last pen colour for the guide triangle.
 */
#include "book/PageRenderer.h"

#include <algorithm>
#include <cstdlib>

#include "book/BookTitle.h"
#include "platform/CodePage.h"

namespace vellumar {
namespace {

constexpr Color kBlack = 0x000000;
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kHighlight = 0xFF0000;  // blue behind the find hit and the selection

// Leaf edges counted inwards from the outer edge of a page.
constexpr int kLeafEdges[] = {1, 2, 4, 6, 9, 12, 15};

// The binding shade: offsets from the binding line, widths and shade strengths, after the
// one-pixel black line at the binding itself.
struct ShadeStripe {
    int offset;
    int width;
    int strength;
};
// The inward set has negative offsets, so on the left page the shade lies left of the binding,
// mirroring the outward set.
constexpr ShadeStripe kShadeOutwards[] = {{2, 2, 6}, {4, 3, 7}, {7, 4, 8}, {11, 5, 9}};
constexpr ShadeStripe kShadeInwards[] = {{-1, 2, 6}, {-3, 3, 7}, {-6, 4, 8}, {-10, 5, 9}};

bool IsLineBreak(char byte) {
    return byte == '\r' || byte == '\n';
}

// The line without the line break a display line that ends its paragraph carries.
std::string_view WithoutLineBreak(std::string_view line) {
    // Strips every trailing CR and LF, so a CRLF ending loses both bytes.
    while (!line.empty() && IsLineBreak(line.back())) {
        line.remove_suffix(1);
    }
    return line;
}

// Positions are 1-based bytes: the first line starts at firstChar inclusive, the last ends before
// endChar, and lines between are wholly covered; a one-line mark with firstChar 3 and endChar 6
// covers 3, 4 and 5.
bool MarkCovers(const TextAttr& mark, int line, std::int64_t pos) {
    if (line < mark.firstLine || line > mark.lastLine) {
        return false;
    }
    if (line == mark.firstLine && pos < mark.firstChar) {
        return false;
    }
    return line != mark.lastLine || pos < mark.endChar;
}

}  // namespace

bool SelectionRange::Covers(int line, std::int64_t pos, std::int64_t lineLength) const {
    if (!visible || startLine < 0 || line < startLine || line > endLine) {
        return false;
    }
    // Lines after the start begin at 1 and lines before the end run to lineLength + 1, so middle
    // lines are selected whole.
    std::int64_t from = line == startLine ? startPos : 1;
    std::int64_t to = line == endLine ? endPos : lineLength + 1;
    return pos >= from && pos < to;
}

PageRenderer::PageRenderer(ICanvas& picture, Smoothing& smoothing)
    : picture_(picture), smoothing_(smoothing) {}

std::string PageRenderer::Render(const PageGeometry& geometry, const PageLook& look,
                                 const ScreenView& screen) {
    geometry_ = &geometry;
    look_ = &look;
    screen_ = &screen;
    // Cleared on each call, so the returned bytes hold only this screen's selection.
    selected_.clear();

    // Set first, so every later character step and measurement uses the book's code page.
    picture_.SetEncoding(*screen.encoding);
    picture_.SetSize(geometry.width, geometry.height);
    picture_.FillRect(0, 0, picture_.Width(), picture_.Height(), look.paperColor);
    UseFont(look.font);
    UseColors(look.font.color, look.paperColor);

    // The top and bottom borders span the full width and are drawn again for each page.
    for (int page = 0; page < geometry.Pages(); ++page) {
        int x = geometry.ColumnLeft(page);
        if (look.showRingBinder) {
            DrawBinding(page);
        }
        PenLine({0, 0}, {geometry.width - 1, 0}, kBlack, 1);
        PenLine({0, geometry.height - 1}, {geometry.width - 1, geometry.height - 1}, kBlack, 1);
        DrawRules(x);
        DrawPageText(page, x);
        if (look.showPageCnt) {
            DrawPageNumber(page, x);
        }
        if (look.showMargin && look.marginPosition > 0) {
            DrawTitle(x);
        }
    }
    return selected_;
}

void PageRenderer::DrawBinding(int page) {
    const PageGeometry& g = *geometry_;
    Color paper = look_->paperColor;
    // Paper colour 0 is black, on which black leaf edges would not show.
    Color edge = paper == 0 ? kWhite : kBlack;  // leaf edges must show on black paper
    auto leafEdges = [&](bool rightSide) {
        for (int inset : kLeafEdges) {
            VerticalLine(rightSide ? g.width - inset : inset, 1, edge);
        }
    };
    auto shade = [&](int binding, const auto& stripes) {
        VerticalLine(binding, 1, kBlack);
        for (const ShadeStripe& stripe : stripes) {
            VerticalLine(binding + stripe.offset, stripe.width, ShadeTimes(paper, stripe.strength));
        }
    };
    // In one-page view the binding is the left edge, shaded outwards with leaf edges at the right;
    // in two-page view the left page gets leaf edges at its left and shade left of the centre, the
    // right page shade right of it and leaf edges at its right.
    if (g.Pages() == 1) {
        VerticalLine(0, 1, kBlack);
        for (const ShadeStripe& stripe : kShadeOutwards) {
            VerticalLine(stripe.offset, stripe.width, ShadeTimes(paper, stripe.strength));
        }
        leafEdges(true);
    } else if (page == 0) {
        for (int inset : kLeafEdges) {
            VerticalLine(inset, 1, edge);
        }
        shade(g.Centre(), kShadeInwards);
    } else {
        shade(g.Centre(), kShadeOutwards);
        leafEdges(true);
    }
}

void PageRenderer::DrawRules(int x) {
    const PageGeometry& g = *geometry_;
    int cellHeight = picture_.TextExtent("A").cy;
    // Cell height 20, marginTop 40, lineSpace 4 and lineHeight 16 put the first rule at y 40;
    // LinesPerPage + 1 rules follow, one pitch apart.
    int firstRule = cellHeight + g.marginTop - g.lineSpace - g.lineHeight;
    int column = g.ColumnWidth();
    if (look_->showLines && g.lineSpace >= 0) {
        for (int k = 0; k <= g.LinesPerPage(); ++k) {
            int y = firstRule + k * g.Pitch();
            PenLine({x, y}, {x + column, y}, look_->lineColor, 1);
        }
    }
    if (look_->showMargin) {
        PenLine({x, firstRule - 1}, {x + column, firstRule - 1}, look_->marginColor, 1);
    }
}

void PageRenderer::DrawPageText(int page, int x) {
    int perPage = geometry_->LinesPerPage();
    int first = page * perPage;
    int count = static_cast<int>(screen_->lines.size());
    for (int k = 0; k < perPage && first + k < count; ++k) {
        DrawLine(first + k, k, x);
    }
}

void PageRenderer::DrawLine(int index, int lineOnPage, int x) {
    const PageGeometry& g = *geometry_;
    const PageLook& look = *look_;
    const ScreenView& screen = *screen_;
    std::string_view line = screen.lines[static_cast<std::size_t>(index)];
    // Lines beyond the kinds list take kind 0.
    int kind = index < static_cast<int>(screen.kinds.size()) ? screen.kinds[index] : 0;
    int y = g.LineTop(lineOnPage);
    LineGuide guide = GuideForLine(look.guide, kind, line, g, x, y, *screen.encoding);
    int left = x + guide.textShift;

    const CodePage& codePage = *screen.encoding;
    const Color paper = look.paperColor;
    const Color ink = look.font.color;
    const auto length = static_cast<std::int64_t>(line.size());
    // A lead byte just before the line break is a character of its own, as the wrap rule
    // measured it, not one with the break.
    const std::string_view text = WithoutLineBreak(line);
    int advance = 0;  // width of the bytes before the current character
    for (std::size_t at = 0; at < line.size();) {
        // Inside the stripped text CodePage gives each character's length; each line-break byte
        // after it is a one-byte character.
        std::size_t size = at < text.size() ? codePage.CharLength(text, at) : 1;
        std::string_view character = line.substr(at, size);
        auto pos = static_cast<std::int64_t>(at) + 1;
        at += size;

        // Resets the plain colours, since the previous character may have left mark, highlight or
        // guide colours.
        if (text_ != ink || background_ != paper) {
            UseColors(ink, paper);
        }
        Color background = paper;
        bool marked = false;
        // Overlapping marks mix into the background one after another, in list order.
        for (const TextAttr& mark : screen.marks) {
            if (MarkCovers(mark, index, pos)) {
                background = MixColor(background, MarkPenColor(mark.colour));
                marked = true;
            }
        }
        if (marked) {
            UseColors(ink, background);
        }
        // foundChar is 0-based and pos 1-based: foundChar 5 with length 3 highlights positions 6
        // to 8, bytes 5 to 7.
        bool found = screen.foundOnPage && index == screen.foundLine && pos > screen.foundChar &&
                     pos <= screen.foundChar + screen.foundLength;
        bool selected = screen.selection.Covers(index, pos, length);
        if (found || selected) {
            // The text turns white on the highlight, or black when it already was white.
            UseColors(text_ == kWhite ? kBlack : kWhite, kHighlight);
        }
        if (selected) {
            // Appended before the line-break skip, so selected line breaks reach the returned text
            // though they are never drawn.
            selected_.append(character);
        }
        if (IsLineBreak(character.front())) {
            continue;
        }
        // The guide's character takes the guide colour over whatever background it already has.
        if (pos == guide.colouredPos) {
            UseColors(kGuideColor, background_);
        }
        DrawChar(left + advance, y, character);
        advance += picture_.TextExtent(character).cx;
    }
    if (!guide.triangle.empty()) {
        // The outline keeps the pen of the last rule drawn.
        picture_.Polygon(guide.triangle, kGuideSymbolFill, lastPen_);
    }
}

void PageRenderer::DrawPageNumber(int page, int x) {
    const PageGeometry& g = *geometry_;
    const PageLook& look = *look_;
    // In two-page view screen 3 shows pages 5 and 6.
    int number = g.Pages() == 1 ? screen_->curPage : 2 * screen_->curPage - 1 + page;
    std::string text = "- " + std::to_string(number) + " -";
    FontSpec numberFont = look.font.WithSize(look.font.Size() * 3 / 4);
    UseFont(numberFont);
    UseColors(look.font.color, look.paperColor);
    int width = StringWidth(text);
    bool leftPage = g.Pages() == 2 && page == 0;
    // The left page's number sits one line height in from the column's left; every other number
    // ends one line height before the column's right.
    int start = leftPage ? x + g.lineHeight : x + g.ColumnWidth() - g.lineHeight - width;
    // Drawn on line N, just below the last text line.
    DrawString(start, g.LineTop(g.LinesPerPage()), text);
    // Restores the body font and colours for the text drawn after it.
    UseFont(look.font);
    UseColors(look.font.color, look.paperColor);
}

void PageRenderer::DrawTitle(int x) {
    const PageGeometry& g = *geometry_;
    const PageLook& look = *look_;
    const FontSpec& font = look.titleFont;
    // Size and height may be negative, so the larger magnitude is taken.
    int titleHeight = std::max(std::abs(font.Size()), std::abs(font.height));
    // The title is a file name, kept as UTF-8 whatever the book's own encoding.
    std::string name = TitleFromPath(look.title);
    picture_.SetEncoding(CodePage::Utf8());
    UseFont(font);
    UseColors(font.color, look.paperColor);
    int width = StringWidth(name);
    // marginTop 40, lineSpace 4 and title height 16 give top 40 - 4 - 16 - 4 = 16.
    int top = g.marginTop - g.lineSpace - titleHeight - titleHeight / 4;
    DrawString(x + (g.ColumnWidth() - width) / 2, top, name);
    UseFont(look.font);
    UseColors(look.font.color, look.paperColor);
    // Restores the book's code page for the next page's text.
    picture_.SetEncoding(*screen_->encoding);
}

void PageRenderer::VerticalLine(int x, int width, Color color) {
    PenLine({x, 0}, {x, geometry_->height}, color, width);
}

void PageRenderer::PenLine(Point from, Point to, Color color, int width) {
    picture_.Line(from, to, color, width);
    // Recorded so the guide triangle's outline takes this colour.
    lastPen_ = color;
}

void PageRenderer::UseFont(const FontSpec& font) {
    picture_.SetFont(font);
    // Both get the font so that smoothed and plain drawing use the same glyphs.
    smoothing_.SetFont(font);
}

void PageRenderer::UseColors(Color text, Color background) {
    text_ = text;
    background_ = background;
    // Smoothing takes the background first.
    smoothing_.SetColors(background, text);
}

void PageRenderer::DrawChar(int x, int y, std::string_view character) {
    // The look decides per character whether the glyph goes through Smoothing or straight to the
    // canvas.
    if (look_->fontSmooth) {
        smoothing_.DrawChar(picture_, x, y, character);
    } else {
        picture_.TextOut(x, y, character, text_, background_);
    }
}

void PageRenderer::DrawString(int x, int y, std::string_view text) {
    // Steps by the canvas's current code page, so the title is walked as UTF-8 after DrawTitle
    // switches it.
    const CodePage& page = picture_.Encoding();
    int advance = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::string_view character = text.substr(at, page.CharLength(text, at));
        at += character.size();
        DrawChar(x + advance, y, character);
        advance += picture_.TextExtent(character).cx;
    }
}

int PageRenderer::StringWidth(std::string_view text) {
    const CodePage& page = picture_.Encoding();
    int width = 0;
    // Same stepping and per-character widths as DrawString, so a measured width matches what is
    // drawn.
    for (std::size_t at = 0; at < text.size();) {
        std::string_view character = text.substr(at, page.CharLength(text, at));
        at += character.size();
        width += picture_.TextExtent(character).cx;
    }
    return width;
}

}  // namespace vellumar
