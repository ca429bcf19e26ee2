/*
 * Cuts source lines into the display lines of one screen and counts what the screen consumed.
 * FillScreen walks from a cursor, asking the LineWrapper for each display line's length until
 * `screenLines` are taken or the lines run out. Each display line may go to an optional sink, and
 * non-space characters are counted when asked. The result is the screen's book bytes and the
 * cursor where the next screen starts; AtBookEnd tells whether such a cursor can start a screen at
 * all.
 */
#include "book/ScreenFill.h"

#include "book/BookText.h"
#include "book/LineWrapper.h"

namespace vellumar {

bool AtBookEnd(LinesView lines, LineCursor at) {
    if (at.line >= lines.size()) {
        return true;
    }
    // Example: a single line "abc" with the cursor at pos 3 is the end, so a trailing empty line
    // never starts a screen.
    return at.line + 1 == lines.size() &&
           at.pos >= static_cast<std::int64_t>(lines[at.line].size());
}

ScreenFill FillScreen(LinesView lines, LineCursor at, int screenLines, LineWrapper& wrapper,
                      bool countWords, IDisplayLineSink* sink) {
    ScreenFill fill;
    int taken = 0;
    while (taken < screenLines && at.line < lines.size()) {
        std::string_view line = lines[at.line];
        auto size = static_cast<std::int64_t>(line.size());
        const std::int64_t segmentStart = at.pos;
        // An empty line still takes one display line; the inner loop skips it because pos 0 is not
        // below size 0.
        if (line.empty()) {
            ++taken;
            if (sink != nullptr) {
                sink->Take(at.line, line, true);
            }
        }
        while (taken < screenLines && at.pos < size) {
            WrapResult wrap = countWords ? wrapper.WrapCounting(
                                               line, static_cast<std::size_t>(at.pos), fill.words)
                                         : wrapper.Wrap(line, static_cast<std::size_t>(at.pos));
            ++taken;
            if (sink != nullptr) {
                sink->Take(at.line,
                           line.substr(static_cast<std::size_t>(at.pos),
                                       static_cast<std::size_t>(wrap.length)),
                           at.pos + wrap.length >= size);
            }
            at.pos += wrap.length;
        }
        // Example: a 10-byte line taken whole from pos 0 adds 10 here and 2 below for its CR LF.
        fill.bytes += at.pos - segmentStart;
        if (at.pos < size) {
            break;  // the screen is full inside this line
        }
        fill.bytes += 2;
        at = {at.line + 1, 0};
    }
    fill.next = at;
    return fill;
}

}  // namespace vellumar
