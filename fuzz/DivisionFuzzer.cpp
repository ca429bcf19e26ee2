// Line wrapping and page division of a book: the first two bytes give the page width and the
// lines per screen, the rest is the book in the running code page.
#include <array>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "book/BookLines.h"
#include "book/BookOwner.h"
#include "book/BookText.h"
#include "platform/ManualDispatcher.h"

namespace {

class Owner final : public vellumar::IBookOwner {
public:
    bool LayoutEnabled() const override { return true; }
    bool Loading() const override { return false; }
    void OnDivPages() override {}
    vellumar::MarkSelection Selection() const override { return {}; }
    void Redraw() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellumar;
    if (size < 2) {
        return 0;
    }
    const int width = 1 + data[0] % 64;
    const int screenLines = 1 + data[1] % 16;
    Owner owner;
    ManualDispatcher dispatcher;
    BookLines lines;
    TBookText book(owner, dispatcher);
    std::array<int, 256> widths;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        widths[i] = 1 + static_cast<int>(i % 3);  // narrow and wide letters, some over the width
    }
    book.SetSourceLines(&lines);
    book.SetWidths(widths, 2);
    lines.AssignSilently(SplitTextLines(fuzz::Bytes(data + 2, size - 2)));
    book.SetGeometry(width, screenLines);
    book.Reset();

    // Every screen shows exactly its bytes, and the screens follow each other to the book's end.
    const std::string text = lines.Text();
    const std::int64_t count = book.PageCount();
    for (std::int64_t page = 1; page <= count && page <= 64; ++page) {
        fuzz::Check(book.GotoPage(page, false, PageMove::Absolute) == page, "a screen is missing");
        const std::int64_t from = book.PageStarts(page);
        const std::int64_t to = book.PageStarts(page + 1);
        fuzz::Check(from >= 1 && to > from && to - 1 <= static_cast<std::int64_t>(text.size()),
                    "screen starts out of order");
        std::string shown;
        for (const std::string& line : book.DisplayLines()) {
            shown += line;
        }
        fuzz::Check(shown == text.substr(static_cast<std::size_t>(from - 1),
                                         static_cast<std::size_t>(to - from)),
                    "a screen does not show its own bytes");
        fuzz::Check(book.DisplayLines().size() <= static_cast<std::size_t>(screenLines),
                    "a screen has too many lines");
    }
    return 0;
}
