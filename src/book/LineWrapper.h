#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"

namespace vellumar {

struct WrapResult;

/// The wrap rule over one set of width tables and one column width.
///
/// Each thread that wraps keeps its own wrapper: it carries scratch space for the character
/// classes of the bytes it measured, so the word and double-byte rules look them up instead of
/// scanning the line again.
class LineWrapper {
public:
    LineWrapper(const std::array<int, 256>& charWidths, int wideCharWidth, int wrapWidth);

    /// Width of `bytes`: single bytes by the table, lead bytes the wide width, trail bytes 0.
    std::int64_t Measure(std::string_view bytes) const;
    /// The display line that starts at 0-based `start` (a character boundary, < line size).
    WrapResult Wrap(std::string_view line, std::size_t start);

private:
    enum Class : unsigned char { kSingle, kLead, kTrail };

    /// Width of the bytes [start, start + count), recording their classes.
    std::int64_t MeasureRecording(std::string_view line, std::size_t start, std::size_t count);
    std::int64_t AddByte(unsigned char byte);
    bool IsLetter(std::string_view line, std::size_t start, std::size_t offset) const;

    const CodePage& page_;
    std::array<int, 256> charWidths_;
    int wideCharWidth_;
    int wrapWidth_;
    /// First guess of a display line's bytes: the width over the width of "W" (0 when that is 0).
    std::size_t guess_;
    std::vector<unsigned char> classes_;
    bool trailNext_ = false;
};

}  // namespace vellumar
