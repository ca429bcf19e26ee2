#pragma once

#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "book/BookLines.h"
#include "book/BookOwner.h"
#include "book/BookText.h"
#include "platform/ManualDispatcher.h"

namespace vellumar::testing {

/// A book component stand-in that records what the model asks of it.
class RecordingOwner final : public IBookOwner {
public:
    bool LayoutEnabled() const override { return layoutEnabled; }
    bool Loading() const override { return loading; }
    void OnDivPages() override { ++divPages; }
    MarkSelection Selection() const override { return selection; }
    void Redraw() override { ++redraws; }

    std::atomic<bool> layoutEnabled{true};
    std::atomic<bool> loading{false};
    int divPages = 0;
    int redraws = 0;
    MarkSelection selection;
};

/// Widths in the tests: every single byte 1 pixel, "W" 2 (so the first guess of a display line
/// is half the column), every double-byte character 2.
inline std::array<int, 256> UnitWidths(int widthOfW = 2) {
    std::array<int, 256> widths;
    widths.fill(1);
    widths['W'] = widthOfW;
    return widths;
}

/// A model wired to its owner, line list and a hand-drained dispatcher.
struct BookRig {
    BookRig() {
        book.SetSourceLines(&lines);
        book.SetWidths(UnitWidths(), 2);
    }

    /// Fills the lines without telling anyone, sets the geometry and resets as the component
    /// does after a change of its lines.
    void Load(std::vector<std::string> text, int width, int screenLines) {
        lines.AssignSilently(std::move(text));
        book.SetGeometry(width, screenLines);
        book.Reset();
    }

    /// The book bytes of the visible screen according to the page table.
    std::string ScreenBytes() const {
        std::int64_t from = book.PageStarts(book.CurPage());
        std::int64_t to = book.PageStarts(book.CurPage() + 1);
        return lines.Text().substr(static_cast<std::size_t>(from - 1),
                                   static_cast<std::size_t>(to - from));
    }

    std::string JoinedDisplayLines() const {
        std::string joined;
        for (const std::string& line : book.DisplayLines()) {
            joined += line;
        }
        return joined;
    }

    RecordingOwner owner;
    ManualDispatcher dispatcher;
    BookLines lines;
    TBookText book{owner, dispatcher};
};

}  // namespace vellumar::testing
