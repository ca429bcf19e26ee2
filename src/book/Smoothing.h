#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "book/BookColors.h"
#include "platform/Canvas.h"

namespace vellumar {

/// Anti-aliased characters: each glyph is drawn in black at three times its size, and every
/// output pixel shows the ramp step for the number of inked samples (0..9) in its 3 x 3 block.
///
/// The counts of a glyph depend only on its font and character, so they are computed once and
/// kept; drawing a character then costs one table lookup per pixel.
class Smoothing {
public:
    /// `prototype` makes the scratch glyph bitmap (an 8-bit canvas of the same kind).
    explicit Smoothing(const ICanvas& prototype);

    /// Selects the font of the following characters; must be the picture's current font.
    void SetFont(const FontSpec& font);
    /// Recomputes the ramp from the background to the text colour.
    void SetColors(Color background, Color text);
    const Ramp& CurrentRamp() const { return ramp_; }

    /// Draws one character (one or two bytes) with its cell's top-left at (x, y).
    void DrawChar(ICanvas& picture, int x, int y, std::string_view character);

    /// Side of the square scratch bitmap for the current font.
    int GlyphSide() const { return glyphSide_; }
    /// Glyphs computed so far, over all fonts.
    std::size_t CachedGlyphs() const;

private:
    /// Sample counts of one glyph: cx entries a row, row by row, for the output pixels from one
    /// left of and above the cell's corner. The first cy rows paint the cell; further rows hold
    /// descenders that reach below it and only darken what is already there.
    struct Coverage {
        int cx = 0;
        int cy = 0;
        int rows = 0;
        std::vector<std::uint8_t> counts;
    };
    using GlyphTable = std::unordered_map<std::uint64_t, Coverage>;

    const Coverage& CoverageOf(ICanvas& picture, std::string_view character);
    Coverage Compute(ICanvas& picture, std::string_view character);

    std::unique_ptr<ICanvas> glyph_;
    FontSpec font_;
    FontSpec bigFont_;
    int glyphSide_ = 0;
    Ramp ramp_;
    std::map<std::string, GlyphTable> tables_;
    GlyphTable* table_ = nullptr;
};

}  // namespace vellumar
