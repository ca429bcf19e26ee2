#include "book/Smoothing.h"

#include <algorithm>
#include <cstdlib>

namespace vellumar {
namespace {

constexpr int kGlyphOrigin = 5;       // where the big glyph is drawn in the scratch bitmap
constexpr std::uint8_t kInked = 128;  // scratch pixels darker than this count as ink
// Characters taller than this are sampled as if they were this tall: the scratch bitmap grows
// with the square of the size, and a font of a million pixels would ask for terabytes.
constexpr int kMaxSmoothedPixels = 512;

// The cache key: everything of a font that changes a glyph's shape, not its colour.
std::string FontKey(const FontSpec& font) {
    return font.family + '\x1f' + std::to_string(font.height) + (font.bold ? "b" : "") +
           (font.italic ? "i" : "") + (font.fixedPitch ? "f" : "") + (font.underline ? "u" : "") +
           (font.strikeout ? "s" : "");
}

// The same bytes are another character on another page, so the page is part of the key.
std::uint64_t CharCode(std::string_view character, const CodePage& page) {
    std::uint64_t code = static_cast<std::uint32_t>(page.Number());
    for (char byte : character.substr(0, 4)) {
        code = code << 8 | static_cast<std::uint8_t>(byte);
    }
    return code;
}

}  // namespace

Smoothing::Smoothing(const ICanvas& prototype)
    : glyph_(prototype.CreateCompatible(1, 1, PixelFormat::Gray8)) {}

void Smoothing::SetFont(const FontSpec& font) {
    if (table_ != nullptr && font == font_) {
        return;
    }
    font_ = font;
    FontSpec sampled = font;
    // In 64 bits: the most negative height has no positive counterpart.
    if (std::abs(static_cast<std::int64_t>(font.height)) > kMaxSmoothedPixels) {
        sampled.height = font.height < 0 ? -kMaxSmoothedPixels : kMaxSmoothedPixels;
    }
    bigFont_ = sampled.WithSize(sampled.Size() * 3);
    bigFont_.color = 0;
    glyphSide_ = 2 * std::abs(bigFont_.Size()) + 9;
    table_ = &tables_[FontKey(font)];
}

void Smoothing::SetColors(Color background, Color text) {
    ramp_ = Ramp::Between(background, text);
}

std::size_t Smoothing::CachedGlyphs() const {
    std::size_t count = 0;
    for (const auto& [key, table] : tables_) {
        count += table.size();
    }
    return count;
}

const Smoothing::Coverage& Smoothing::CoverageOf(ICanvas& picture, std::string_view character) {
    if (table_ == nullptr) {
        SetFont(picture.Font());
    }
    std::uint64_t code = CharCode(character, picture.Encoding());
    auto found = table_->find(code);
    if (found != table_->end()) {
        return found->second;
    }
    return table_->emplace(code, Compute(picture, character)).first->second;
}

Smoothing::Coverage Smoothing::Compute(ICanvas& picture, std::string_view character) {
    Coverage coverage;
    Extent extent = picture.TextExtent(character);
    int side = glyphSide_;
    // Output pixels past the scratch bitmap would sample nothing but paper, so a cell larger
    // than it (a font beyond the smoothing limit) is painted only as far as it reaches.
    const int maxCells = side / 3 + 1;
    coverage.cx = std::clamp(extent.cx, 0, maxCells);
    coverage.cy = std::clamp(extent.cy, 0, maxCells);

    if (glyph_->Width() != side || glyph_->Height() != side) {
        glyph_->SetSize(side, side);
    }
    glyph_->SetFont(bigFont_);
    glyph_->SetEncoding(picture.Encoding());
    glyph_->FillRect(0, 0, side, side, 0xFFFFFF);
    glyph_->TextOut(kGlyphOrigin, kGlyphOrigin, character, 0x000000, 0xFFFFFF);

    // Output pixel (m, n), counted from one pixel left of and above the cell, samples the glyph
    // rows and columns 3m + 2 .. 3m + 4 of the scratch bitmap. Samples outside it are paper.
    // Rows below the cell are counted as far as the scratch bitmap reaches.
    const int maxRows = std::max(coverage.cy, (side - 2) / 3);
    std::vector<std::uint8_t> counts(static_cast<std::size_t>(coverage.cx) * maxRows, 0);
    for (int n = 0; n < maxRows; ++n) {
        std::uint8_t* row = counts.data() + static_cast<std::size_t>(n) * coverage.cx;
        for (int sample = 3 * n + 2; sample < 3 * n + 5 && sample < side; ++sample) {
            const std::uint8_t* pixels = glyph_->ScanLine(sample);
            for (int m = 0; m < coverage.cx; ++m) {
                int column = 3 * m + 2;
                for (int c = column; c < column + 3 && c < side; ++c) {
                    row[m] += pixels[c] < kInked ? 1 : 0;
                }
            }
        }
    }
    // Keep the cell's rows and the descender rows that hold ink.
    coverage.rows = coverage.cy;
    for (int n = coverage.cy; n < maxRows; ++n) {
        const std::uint8_t* row = counts.data() + static_cast<std::size_t>(n) * coverage.cx;
        if (std::any_of(row, row + coverage.cx, [](std::uint8_t k) { return k != 0; })) {
            coverage.rows = n + 1;
        }
    }
    counts.resize(static_cast<std::size_t>(coverage.cx) * coverage.rows);
    coverage.counts = std::move(counts);
    return coverage;
}

void Smoothing::DrawChar(ICanvas& picture, int x, int y, std::string_view character) {
    if (picture.Format() != PixelFormat::Rgb24 || character.empty()) {
        return;
    }
    const Coverage& coverage = CoverageOf(picture, character);
    int width = picture.Width();
    int height = picture.Height();
    int left = x - 1;
    int top = y - 1;
    int firstM = std::max(0, -left);
    int lastM = std::min(coverage.cx, width - left);
    const Color ink = ramp_.At(9);
    for (int n = 0; n < coverage.rows; ++n) {
        int py = top + n;
        if (py < 0 || py >= height || firstM >= lastM) {
            continue;
        }
        std::uint8_t* out = picture.ScanLine(py) + 3 * (left + firstM);
        const std::uint8_t* counts =
            coverage.counts.data() + static_cast<std::size_t>(n) * coverage.cx;
        if (n < coverage.cy) {
            for (int m = firstM; m < lastM; ++m) {
                std::uint8_t k = counts[m];
                *out++ = ramp_.red[k];
                *out++ = ramp_.green[k];
                *out++ = ramp_.blue[k];
            }
            continue;
        }
        // Below the cell: ink darkens what the next line's cell or the rule left there.
        for (int m = firstM; m < lastM; ++m, out += 3) {
            const int k = counts[m];
            if (k != 0) {
                out[0] = static_cast<std::uint8_t>(out[0] + (RedOf(ink) - out[0]) * k / 9);
                out[1] = static_cast<std::uint8_t>(out[1] + (GreenOf(ink) - out[1]) * k / 9);
                out[2] = static_cast<std::uint8_t>(out[2] + (BlueOf(ink) - out[2]) * k / 9);
            }
        }
    }
}

}  // namespace vellumar
