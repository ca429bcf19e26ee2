#include "book/CanvasTextMetrics.h"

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

}  // namespace vellumar
