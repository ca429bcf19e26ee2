/*
 * An in-memory canvas for drawing tests. Each text, line and polygon call is appended to the
 * public vectors `texts`, `strokes` and `shapes`, and text and fills are also painted into a byte
 * buffer that `Pixel` reads back. Text widths come from the current font height and the encoding
 * set by `SetEncoding`, which defaults to the running code page. The canvas keeps only a pointer
 * to that page, so the page must outlive it. `CreateCompatible` returns another recording canvas
 * with its own size and format.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Canvas.h"
#include "platform/CodePage.h"

namespace vellumar::testing {

/// A canvas in memory that records what is drawn and keeps real pixels, with fixed text
/// metrics: a font of pixel height h gives narrow characters h / 2 pixels, wide characters
/// (double-byte ones, and on UTF-8 those of East Asian Width W or F) h pixels, and cells h pixels
/// high. A glyph's ink is its cell less a one-pixel
/// border, so smoothed glyphs show full and partial coverage.
class RecordingCanvas final : public ICanvas {
public:
    struct Text {
        int x;
        int y;
        std::string bytes;
        Color text;
        Color background;
        FontSpec font;
    };
    struct Stroke {
        Point from;
        Point to;
        Color color;
        int width;
    };
    struct Shape {
        std::vector<Point> corners;
        Color fill;
        Color outline;
    };

    RecordingCanvas(int width, int height, PixelFormat format = PixelFormat::Rgb24)
        : format_(format) {
        SetSize(width, height);
    }

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    PixelFormat Format() const override { return format_; }
    void SetSize(int width, int height) override {
        width_ = std::max(width, 1);
        height_ = std::max(height, 1);
        // A size below 1 is raised to 1. Every resize repaints the whole buffer white (0xFF) and
        // drops what was drawn.
        pixels_.assign(static_cast<std::size_t>(width_) * height_ * BytesPerPixel(), 0xFF);
    }

    void FillRect(int left, int top, int right, int bottom, Color color) override {
        // Clipped to the canvas. Right and bottom are exclusive, so left >= right paints nothing.
        for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
            for (int x = std::max(left, 0); x < std::min(right, width_); ++x) {
                Put(x, y, color);
            }
        }
    }
    void Line(Point from, Point to, Color color, int width) override {
        strokes.push_back({from, to, color, width});
        int half = width / 2;
        // Worked example: a horizontal line from x 2 to x 6 at y 5 with width 3 has half = 1 and
        // fills x 2..5, y 4..6. The start point is painted and the end point is not. Reversed,
        // from 6 to 2, it fills x 3..6.
        if (from.y == to.y) {
            FillRect(std::min(from.x, to.x + 1), from.y - half, std::max(from.x + 1, to.x),
                     from.y - half + width, color);
        } else if (from.x == to.x) {
            FillRect(from.x - half, std::min(from.y, to.y + 1), from.x - half + width,
                     std::max(from.y + 1, to.y), color);
        }
    }
    // The polygon is only recorded; the pixel buffer is left as it was.
    void Polygon(const std::vector<Point>& corners, Color fill, Color outline) override {
        shapes.push_back({corners, fill, outline});
    }

    void SetFont(const FontSpec& font) override { font_ = font; }
    const FontSpec& Font() const override { return font_; }
    void SetEncoding(const CodePage& page) override { encoding_ = &page; }
    const CodePage& Encoding() const override { return *encoding_; }
    Extent TextExtent(std::string_view bytes) override {
        ++extentCalls;
        // The absolute value is used, so a negative font height gives the same metrics as a
        // positive one. Example: height 16 with "a中" in code page 936 gives 8 + 16 = 24 wide and
        // 16 high.
        int h = std::abs(font_.height);
        int width = 0;
        const CodePage& page = *encoding_;
        for (std::size_t at = 0; at < bytes.size();) {
            std::size_t size = page.CharLength(bytes, at);
            width += page.IsWide(bytes.substr(at, size)) ? h : h / 2;
            at += size;
        }
        return {width, h};
    }
    void TextOut(int x, int y, std::string_view bytes, Color text, Color background) override {
        texts.push_back({x, y, std::string(bytes), text, background, font_});
        Extent extent = TextExtent(bytes);
        // The background covers the whole extent, and the ink is inset by one pixel on each side.
        // For height 16 and one narrow character, that is 8×16 of background and 6×14 of ink.
        FillRect(x, y, x + extent.cx, y + extent.cy, background);
        FillRect(x + 1, y + 1, x + extent.cx - 1, y + extent.cy - 1, text);
    }

    std::uint8_t* ScanLine(int y) override {
        // Rows are packed with no padding, so the stride is width times bytes per pixel.
        return pixels_.data() + static_cast<std::size_t>(y) * width_ * BytesPerPixel();
    }
    std::unique_ptr<ICanvas> CreateCompatible(int width, int height,
                                              PixelFormat format) const override {
        return std::make_unique<RecordingCanvas>(width, height, format);
    }

    /// The colour at (x, y); gray pixels come back as equal channels.
    Color Pixel(int x, int y) const {
        const std::uint8_t* p =
            pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * BytesPerPixel();
        // A Gray8 pixel holds one byte, which is copied into all three channels.
        return format_ == PixelFormat::Gray8 ? MakeColor(p[0], p[0], p[0])
                                             : MakeColor(p[0], p[1], p[2]);
    }
    /// The texts drawn whose bytes equal `bytes`.
    std::vector<Text> TextsOf(std::string_view bytes) const {
        std::vector<Text> found;
        for (const Text& text : texts) {
            if (text.bytes == bytes) {
                found.push_back(text);
            }
        }
        return found;
    }

    std::vector<Text> texts;
    std::vector<Stroke> strokes;
    std::vector<Shape> shapes;
    // Counts every `TextExtent` call, including the one each `TextOut` makes.
    int extentCalls = 0;

private:
    int BytesPerPixel() const { return format_ == PixelFormat::Gray8 ? 1 : 3; }
    void Put(int x, int y, Color color) {
        std::uint8_t* p =
            pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * BytesPerPixel();
        if (format_ == PixelFormat::Gray8) {
            // Grey is the plain average of the channels; pure red (255, 0, 0) is stored as 85.
            p[0] = static_cast<std::uint8_t>((RedOf(color) + GreenOf(color) + BlueOf(color)) / 3);
        } else {
            p[0] = static_cast<std::uint8_t>(RedOf(color));
            p[1] = static_cast<std::uint8_t>(GreenOf(color));
            p[2] = static_cast<std::uint8_t>(BlueOf(color));
        }
    }

    PixelFormat format_;
    int width_ = 1;
    int height_ = 1;
    std::vector<std::uint8_t> pixels_;
    FontSpec font_;
    const CodePage* encoding_ = &CodePage::Running();
};

}  // namespace vellumar::testing
