#include "book/CanvasTextMetrics.h"

#include <algorithm>
#include <utility>

#include "platform/CodePage.h"

namespace vellumar {

CanvasTextMetrics::CanvasTextMetrics(ICanvas& canvas, FontSpec font, const CodePage& page)
    : canvas_(canvas), font_(std::move(font)), page_(page) {}

int CanvasTextMetrics::TextWidth(std::string_view bytes) const {
    canvas_.SetFont(font_);
    canvas_.SetEncoding(page_);
    // Line breaks are never drawn, nor part of the character before them.
    std::string_view text = bytes;
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    int width = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t size = page_.CharLength(text, at);
        width += canvas_.TextExtent(text.substr(at, size)).cx;
        at += size;
    }
    return width;
}

int CanvasTextMetrics::LineHeight() const {
    canvas_.SetFont(font_);
    return canvas_.TextExtent("A").cy;
}

CharWidthTable MeasureCharWidths(ICanvas& canvas, const FontSpec& font, const CodePage& page) {
    canvas.SetFont(font);
    canvas.SetEncoding(page);
    CharWidthTable table;
    int widest = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const char one = static_cast<char>(byte);
        table.widths[static_cast<std::size_t>(byte)] = canvas.TextExtent({&one, 1}).cx;
        widest = std::max(widest, table.widths[static_cast<std::size_t>(byte)]);
    }
    // "永" holds every kind of stroke: the customary measure of a square character.
    table.wide = page.IsSingleByte() ? widest : canvas.TextExtent(page.FromUtf8("\xE6\xB0\xB8")).cx;
    if (!page.IsSingleByte()) {
        // The bytes from 80 on are no characters of their own here; the characters they begin
        // are measured one by one, on the canvas as the render draws them.
        table.narrow = std::make_shared<CodePointWidths>([&canvas, font](std::string_view utf8) {
            canvas.SetFont(font);
            canvas.SetEncoding(CodePage::Utf8());
            return canvas.TextExtent(utf8).cx;
        });
    }
    return table;
}

}  // namespace vellumar
