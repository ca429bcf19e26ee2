#include "book/CanvasTextMetrics.h"

#include <algorithm>
#include <utility>

#include "platform/CodePage.h"

namespace vellumar {

CanvasTextMetrics::CanvasTextMetrics(ICanvas& canvas, FontSpec font)
    : canvas_(canvas), font_(std::move(font)) {}

int CanvasTextMetrics::TextWidth(std::string_view bytes) const {
    canvas_.SetFont(font_);
    const CodePage& page = CodePage::Running();
    int width = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t size = page.CharLength(bytes, at);
        if (bytes[at] != '\r' && bytes[at] != '\n') {  // line breaks are never drawn
            width += canvas_.TextExtent(bytes.substr(at, size)).cx;
        }
        at += size;
    }
    return width;
}

int CanvasTextMetrics::LineHeight() const {
    canvas_.SetFont(font_);
    return canvas_.TextExtent("A").cy;
}

CharWidthTable MeasureCharWidths(ICanvas& canvas, const FontSpec& font) {
    canvas.SetFont(font);
    CharWidthTable table;
    int widest = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const char one = static_cast<char>(byte);
        table.widths[static_cast<std::size_t>(byte)] = canvas.TextExtent({&one, 1}).cx;
        widest = std::max(widest, table.widths[static_cast<std::size_t>(byte)]);
    }
    const CodePage& page = CodePage::Running();
    // "永" holds every kind of stroke: the customary measure of a square character.
    table.wide = page.IsDoubleByte() ? canvas.TextExtent(page.FromUtf8("\xE6\xB0\xB8")).cx : widest;
    return table;
}

}  // namespace vellumar
