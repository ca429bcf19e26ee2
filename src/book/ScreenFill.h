#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "book/LinesView.h"

namespace vellumar {

class LineWrapper;

/// A place in the source lines: 0-based line and 0-based byte within it.
struct LineCursor {
    std::size_t line = 0;
    std::int64_t pos = 0;
};

/// Receives the display lines of a screen as they are taken.
class IDisplayLineSink {
public:
    virtual ~IDisplayLineSink() = default;
    /// `bytes` of source line `sourceLine`; `endsLine` when the display line finishes it (its
    /// CR LF then belongs to the display line).
    virtual void Take(std::size_t sourceLine, std::string_view bytes, bool endsLine) = 0;
};

/// What filling one screen consumed.
struct ScreenFill {
    /// Book bytes of the screen, the CR LF of every source line finished on it included.
    std::int64_t bytes = 0;
    /// Where the next screen begins.
    LineCursor next;
    /// Characters that are not spaces, when counting was asked for.
    std::int64_t words = 0;
};

/// True when no screen can begin at `at`: past the last line, or at the end of the last one
/// (so an empty last line never makes a screen of its own).
bool AtBookEnd(LinesView lines, LineCursor at);

/// Takes up to `screenLines` display lines from `at` on by the wrap rule, as the division and
/// the layout both do, so a laid-out screen is exactly the divided one.
ScreenFill FillScreen(LinesView lines, LineCursor at, int screenLines, LineWrapper& wrapper,
                      bool countWords, IDisplayLineSink* sink);

}  // namespace vellumar
