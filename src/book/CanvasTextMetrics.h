#pragma once

#include <array>

#include "platform/Canvas.h"
#include "platform/TextMetrics.h"

namespace vellumar {

/// Measures text in one font on a canvas exactly as the page render places characters: a text's
/// width is the sum of its characters' advances, its height the font's cell height.
class CanvasTextMetrics final : public ITextMetrics {
public:
    /// `canvas` (not owned) is used for measuring only; its font is set to `font` on each call.
    CanvasTextMetrics(ICanvas& canvas, FontSpec font);

    int TextWidth(std::string_view bytes) const override;
    int LineHeight() const override;

private:
    ICanvas& canvas_;
    FontSpec font_;
};

/// The width tables the wrap rule uses: the advance of every byte value on its own, and the width
/// of a double-byte character.
struct CharWidthTable {
    std::array<int, 256> widths{};
    int wide = 0;
};

/// Measures the width tables of `font` on `canvas` (whose font it changes): each byte value as a
/// one-byte string; the wide width is that of "永" on a double-byte code page, else the largest
/// single-byte width.
CharWidthTable MeasureCharWidths(ICanvas& canvas, const FontSpec& font);

}  // namespace vellumar
