#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vellumar {

struct WrapResult;

/// The wrap rule over one set of width tables and one column width.
///
/// The wrapper walks a display line once, a character at a time, adding widths from a table
/// indexed by the character's first byte; on the way it remembers what the word and the
/// double-byte rules need, so nothing is measured twice. A wrapper holds no state between calls
/// and may be copied freely; each thread keeps its own.
class LineWrapper {
public:
    LineWrapper(const std::array<int, 256>& charWidths, int wideCharWidth, int wrapWidth);

    /// Width of `bytes`: single bytes by the table, lead bytes the wide width, trail bytes 0.
    std::int64_t Measure(std::string_view bytes) const;
    /// The display line that starts at 0-based `start` (a character boundary, < line size).
    WrapResult Wrap(std::string_view line, std::size_t start) const;
    /// `Wrap`, adding to `words` the display line's characters that are not spaces, counted as
    /// `CountWordsIn` counts them; the division counts a book's words this way on its one pass.
    WrapResult WrapCounting(std::string_view line, std::size_t start, std::int64_t& words) const;

private:
    template <bool kCountWords>
    WrapResult Scan(std::string_view rest, std::int64_t& words) const;
    /// Width added by a character that begins with `byte`.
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
    /// The code page's full-width space as one number, lead byte high; 0 when it has none.
    unsigned wideSpace_ = 0;
    /// First guess of a display line's bytes: the width over the width of "W" (0 when that is 0).
    std::size_t guess_ = 0;
};

}  // namespace vellumar
