#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"

namespace vellumar {

/// A colour as 0x00BBGGRR: red in the low byte, green in the next, blue in the third.
using Color = std::uint32_t;

constexpr int RedOf(Color c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(Color c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(Color c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
constexpr Color MakeColor(int red, int green, int blue) {
    return static_cast<Color>(red & 0xFF) | (static_cast<Color>(green & 0xFF) << 8) |
           (static_cast<Color>(blue & 0xFF) << 16);
}

/// A font as books store it. `height` follows the stored convention: negative is the character
/// (em) height in pixels, positive the whole cell height.
struct FontSpec {
    std::string family;  ///< UTF-8 family name
    int height = -13;
    Color color = 0;
    bool bold = false;
    bool italic = false;
    bool fixedPitch = false;
    bool underline = false;
    bool strikeout = false;

    /// Point size at 96 dots per inch, rounded as stored fonts are.
    int Size() const;
    /// The same font at `points` points.
    FontSpec WithSize(int points) const;
    bool operator==(const FontSpec&) const = default;
};

inline int FontSpec::Size() const {
    int pixels = height < 0 ? -height : height;
    return (pixels * 72 + 48) / 96;
}

inline FontSpec FontSpec::WithSize(int points) const {
    FontSpec font = *this;
    font.height = -((points * 96 + 36) / 72);
    return font;
}

struct Point {
    int x = 0;
    int y = 0;
};

/// Width and height in pixels of a text as drawn.
struct Extent {
    int cx = 0;
    int cy = 0;
};

enum class PixelFormat {
    Gray8,  ///< one byte per pixel, 0 black .. 255 white
    Rgb24   ///< three bytes per pixel: red, green, blue
};

/// A bitmap the engine paints on. Text is given as bytes of the running code page; the canvas
/// turns them into glyphs. Coordinates are pixels from the top-left corner; rectangles exclude
/// their right and bottom edges.
class ICanvas {
public:
    virtual ~ICanvas() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual PixelFormat Format() const = 0;
    /// Changes the size; the content is undefined afterwards.
    virtual void SetSize(int width, int height) = 0;

    virtual void FillRect(int left, int top, int right, int bottom, Color color) = 0;
    /// A pen stroke from `from` towards `to`, the end point excluded. A horizontal or vertical
    /// stroke of width w covers the w pixels starting w/2 before the line.
    virtual void Line(Point from, Point to, Color color, int width) = 0;
    /// A filled polygon with a one-pixel outline.
    virtual void Polygon(const std::vector<Point>& corners, Color fill, Color outline) = 0;

    virtual void SetFont(const FontSpec& font) = 0;
    virtual const FontSpec& Font() const = 0;
    /// The code page the text calls' bytes are in; the running one until set.
    virtual void SetEncoding(const CodePage& page) = 0;
    virtual const CodePage& Encoding() const = 0;
    /// Advance width and cell height of `bytes` in the current font.
    virtual Extent TextExtent(std::string_view bytes) = 0;
    /// Draws `bytes` with the top-left of their cell at (x, y), cell background included.
    virtual void TextOut(int x, int y, std::string_view bytes, Color text, Color background) = 0;

    /// The pixels of row y in the canvas's format; valid until the next resize.
    virtual std::uint8_t* ScanLine(int y) = 0;
    /// A new blank canvas of the same kind, sharing nothing with this one.
    virtual std::unique_ptr<ICanvas> CreateCompatible(int width, int height,
                                                      PixelFormat format) const = 0;
};

}  // namespace vellumar
