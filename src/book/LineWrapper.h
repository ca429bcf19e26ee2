#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vellumar {

struct WrapResult;
class CodePage;
class CodePointWidths;
class DoubleByteWidths;

/// The wrap rule over one set of width tables and one column width.
///
/// The wrapper walks a display line once, a character at a time, adding each character's
/// advance as the page draws it; on the way it remembers what the word and the double-byte rules
/// need, so nothing is measured twice. A display line never measures more than the column, so
/// no character is drawn past the page's edge, whatever the text is made of. A wrapper holds no
/// state between calls and may be copied freely; each thread keeps its own.
class LineWrapper {
public:
    /// Text in `page`. On UTF-8, narrow characters outside ASCII take their advance from
    /// `narrow` (not owned; may be null, then half the wide width). On a double-byte page, the
    /// double-byte characters take theirs from `pairs` (not owned; may be null, then the wide
    /// width).
    LineWrapper(const std::array<int, 256>& charWidths, int wideCharWidth, int wrapWidth,
                const CodePage& page, const CodePointWidths* narrow = nullptr,
                const DoubleByteWidths* pairs = nullptr);

    /// Width of `bytes` as the page draws them: each character by its advance, a byte that
    /// makes no character with the next by the table.
    std::int64_t Measure(std::string_view bytes) const;
    /// The display line that starts at 0-based `start` (a character boundary, < line size).
    WrapResult Wrap(std::string_view line, std::size_t start) const;
    /// `Wrap`, adding to `words` the display line's characters that are not spaces, counted as
    /// `CountWordsIn` counts them; the division counts a book's words this way on its one pass.
    WrapResult WrapCounting(std::string_view line, std::size_t start, std::int64_t& words) const;

private:
    template <bool kCountWords>
    WrapResult Scan(std::string_view rest, std::int64_t& words) const;
    template <bool kCountWords>
    WrapResult ScanUtf8(std::string_view rest, std::int64_t& words) const;
    /// A UTF-8 character: its length, advance, whether it belongs to a word, and whether it is
    /// wide.
    struct Utf8Char {
        std::size_t length;
        std::int64_t advance;
        bool letter;
        bool wide;
    };
    Utf8Char Utf8At(std::string_view text, std::size_t pos) const;
    /// The advance of the double-byte character `lead`, `trail`.
    std::int64_t PairAdvance(unsigned char lead, unsigned char trail) const;
    /// The whole of `rest` measures no more than the column.
    bool FitsWhole(std::string_view rest) const;
    /// Width of a byte drawn as a character of its own.
    std::array<std::int64_t, 256> advance_{};
    /// Whether `byte` begins a double-byte character when another byte follows. Arithmetic
    /// rather than a table: it lies on the chain from one character to the next.
    bool IsLead(unsigned char byte) const {
        return static_cast<unsigned>(byte - firstLead_) < leadSpan_;
    }

    /// The running page's lead bytes form one range (81..FE on both double-byte pages).
    unsigned firstLead_ = 0;
    /// Lead bytes in that range; none on a single-byte page.
    unsigned leadSpan_ = 0;
    std::int64_t wrapWidth_;
    const CodePage* page_;
    bool utf8_ = false;
    const CodePointWidths* narrow_ = nullptr;
    const DoubleByteWidths* pairs_ = nullptr;
    std::int64_t wideWidth_ = 0;
    /// The code page's full-width space as one number, lead byte high; 0 when it has none.
    unsigned wideSpace_ = 0;
    /// First guess of a display line's bytes: the width over the width of "W" (0 when that is 0).
    std::size_t guess_ = 0;
    /// The most any byte adds, when the tables alone give every width (0 when they do not).
    std::int64_t widestByte_ = 0;
};

}  // namespace vellumar
