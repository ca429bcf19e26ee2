/*
 * Holds the layout settings of an open book and moves about in it. The width tables, encoding,
 * wrap width and screen lines feed a LineWrapper that is built afresh for each use, and
 * pageStarts_ records where each screen starts. A change that alters where screens break stops the
 * division, zeroes pageCount_, starts a new division and lays out the screen again. Navigation
 * reads the table to set curPage_ and startOffset_ before LayoutPage. The word count is an atomic
 * because the division thread may also write it.
 */
#include "book/BookText.h"

#include <utility>

#include "book/CodePointWidths.h"
#include "book/DivThread.h"
#include "book/DoubleByteWidths.h"
#include "book/LineWrapper.h"
#include "book/PageTable.h"
#include "book/WordCounter.h"

namespace vellumar {

TBookText::TBookText(IBookOwner& owner, IUiDispatcher& dispatcher)
    : owner_(owner), dispatcher_(dispatcher), pageStarts_(std::make_unique<PageTable>()) {}

TBookText::~TBookText() {
    StopDivision();
}

void TBookText::SetSourceLines(BookLines* lines) {
    sourceLines_ = lines;
}

void TBookText::SetWidths(const std::array<int, 256>& charWidths, int wideCharWidth,
                          std::shared_ptr<const CodePointWidths> narrow) {
    // Pairs are measured only for a double-byte code page with a narrow table. pairsCurrent holds
    // when pairWidths_ already fits this font and this encoding, or is already absent when no
    // pairs are needed.
    const bool measuresPairs = encoding_->IsDoubleByte() && narrow != nullptr;
    // The pairs measured so far belong to one font and one page; the encoding may have changed
    // since (it takes effect here).
    const bool pairsCurrent = measuresPairs
                                  ? pairWidths_ != nullptr && pairWidths_->Font() == narrow &&
                                        &pairWidths_->Page() == encoding_
                                  : pairWidths_ == nullptr;
    if (charWidths == charWidths_ && wideCharWidth == wideCharWidth_ && narrow == narrowWidths_ &&
        pairsCurrent) {
        return;
    }
    // This is read before StopDivision ends Dividing, so that only a book divided, or being
    // divided, is divided again.
    bool divided = Dividing() || PageCount() > 0;
    StopDivision();
    charWidths_ = charWidths;
    wideCharWidth_ = wideCharWidth;
    narrowWidths_ = std::move(narrow);
    // A current pair table is kept even when the single-byte widths change, because it depends
    // only on the font and the encoding.
    if (!pairsCurrent) {
        pairWidths_ =
            measuresPairs ? std::make_shared<DoubleByteWidths>(narrowWidths_, *encoding_) : nullptr;
    }
    // A page table made with the old widths would cut screens in the wrong places.
    if (divided && wrapWidth_ > 0) {
        pageCount_.store(0, std::memory_order_release);
        StartDivision();
        LayoutPage();
    }
}

LineWrapper TBookText::MakeWrapper() const {
    // Until the next widths come, a changed encoding's pairs count the wide width.
    const DoubleByteWidths* pairs =
        pairWidths_ != nullptr && &pairWidths_->Page() == encoding_ ? pairWidths_.get() : nullptr;
    return LineWrapper(charWidths_, wideCharWidth_, wrapWidth_, *encoding_, narrowWidths_.get(),
                       pairs);
}

std::int64_t TBookText::PageStarts(std::int64_t page) const {
    std::int64_t count = PageCount();
    // While dividing, only count entries are known; afterwards entry count + 1 is the end offset.
    // Example: with count 5, pages 1 to 6 are accepted once the division is done, and 1 to 5 while
    // it runs.
    std::int64_t known = Dividing() ? count : count + 1;
    if (page < 1 || page > known || count == 0) {
        return 0;
    }
    return pageStarts_->Get(page).offset;
}

std::int64_t TBookText::Measure(std::string_view bytes) const {
    return MakeWrapper().Measure(bytes);
}

WrapResult TBookText::WrapLine(std::string_view line, std::int64_t start) const {
    // start is 1-based. Zero, negative values and positions past the line give {0, true}. Example:
    // for "abc", start 4 gives {0, true}, and start 2 wraps from index 1.
    if (start < 1 || start > static_cast<std::int64_t>(line.size())) {
        return {0, true};
    }
    LineWrapper wrapper = MakeWrapper();
    return wrapper.Wrap(line, static_cast<std::size_t>(start - 1));
}

void TBookText::CountWords() {
    std::int64_t words = 0;
    if (sourceLines_ != nullptr) {
        const CodePage& page = *encoding_;
        // Counts under the list's lock through Read. Without a list, the count is 0.
        sourceLines_->Read([&words, &page](LinesView lines) {
            for (std::string_view line : lines) {
                words += CountWordsIn(line, page);
            }
        });
    }
    wordCount_.store(words, std::memory_order_release);
}

void TBookText::SetStartOffset(std::int64_t offset) {
    if (offset != startOffset_) {
        startOffset_ = offset;
    }
}

void TBookText::SetGeometry(int width, int lines) {
    if (width == wrapWidth_ && lines == screenLines_) {
        return;
    }
    StopDivision();
    wrapWidth_ = width;
    screenLines_ = lines;
    // With a width of 0 or less the new geometry is stored, but nothing is divided or laid out.
    if (width <= 0) {
        return;
    }
    pageCount_.store(0, std::memory_order_release);
    StartDivision();
    LayoutPage();
}

void TBookText::Reset() {
    ++resets_;
    StopDivision();
    foundOffset_ = -1;
    pageCount_.store(0, std::memory_order_release);
    curPage_ = 1;
    // Words are left to the division thread only when a threaded division will really run over a
    // non-empty book. Otherwise they are counted here at once.
    bool countWhileDividing = threaded_ && owner_.LayoutEnabled() && sourceLines_ != nullptr &&
                              wrapWidth_ > 0 && screenLines_ > 0 && !sourceLines_->Empty();
    if (countWhileDividing) {
        // Counting a large book here would hold up its first screen; the division thread walks
        // every byte anyway and counts on the way.
        wordCount_.store(0, std::memory_order_release);
        wordsPending_.store(true, std::memory_order_release);
    } else {
        wordsPending_.store(false, std::memory_order_release);
        CountWords();
    }
    StartDivision();
    LayoutPage();
}

std::int64_t TBookText::GotoPage(std::int64_t index, bool repaint, PageMove mode) {
    std::int64_t count = PageCount();
    std::int64_t target = index;
    // Example: on screen 3, Relative -1 targets screen 2. FromEnd 0 targets the last screen and
    // FromEnd 1 the one before it. A target outside 1..PageCount is refused without moving.
    if (mode == PageMove::Relative) {
        target = curPage_ + index;
    } else if (mode == PageMove::FromEnd) {
        target = count - index;
    }
    if (target < 1 || target > count) {
        return 0;
    }
    curPage_ = target;
    startOffset_ = pageStarts_->Get(target).offset;
    LayoutPage();
    if (repaint) {
        owner_.Redraw();
    }
    return index;
}

void TBookText::GotoOffset(std::int64_t offset) {
    // PageOfOffset may wait for the division to reach the offset. When there is no table yet,
    // startOffset_ is kept and only the layout is redone.
    curPage_ = PageOfOffset(offset);
    if (PageCount() > 0) {
        startOffset_ = pageStarts_->Get(curPage_).offset;
    }
    LayoutPage();
}

}  // namespace vellumar
