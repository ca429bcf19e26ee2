#pragma once

#include <array>
#include <memory>

#include "book/CodePointWidths.h"
#include "platform/Canvas.h"
#include "platform/CodePage.h"
#include "platform/TextMetrics.h"

namespace vellumar {

/// Measures text in one font on a canvas exactly as the page render places characters: a text's
/// width is the sum of its characters' advances, its height the font's cell height.
class CanvasTextMetrics final : public ITextMetrics {
public:
    /// `canvas` (not owned) is used for measuring only; its font is set to `font` on each call.
    /// Text is in `page` (which must outlive the measure).
    CanvasTextMetrics(ICanvas& canvas, FontSpec font, const CodePage& page);

    int TextWidth(std::string_view bytes) const override;
    int LineHeight() const override;

private:
    ICanvas& canvas_;
    FontSpec font_;
    const CodePage& page_;
};

/// The width tables the wrap rule uses: the advance of every byte value on its own, and the width
/// of a double-byte character.
struct CharWidthTable {
    std::array<int, 256> widths{};
    int wide = 0;
    /// On UTF-8: the advances of the narrow characters outside ASCII; on a double-byte page:
    /// the font's measure for the double-byte characters.
    std::shared_ptr<CodePointWidths> narrow;
};

/// Measures the width tables of `font` on `canvas` (whose font it changes): each byte value as a
/// one-byte string; the wide width is that of "永" on a double-byte or UTF-8 page, else the
/// largest single-byte width. On UTF-8 and double-byte pages, characters are measured on `canvas`
/// when first met, so the canvas must outlive the table and serve whichever thread divides.
CharWidthTable MeasureCharWidths(ICanvas& canvas, const FontSpec& font, const CodePage& page);

}  // namespace vellumar
