#pragma once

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

}  // namespace vellumar
