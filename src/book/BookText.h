#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "book/BookLines.h"
#include "book/BookOwner.h"
#include "book/TextAttr.h"
#include "platform/BookEncoding.h"
#include "platform/CodePage.h"
#include "platform/UiDispatcher.h"
#include "platform/WakeSignal.h"

namespace vellumar {

class CodePointWidths;
class DoubleByteWidths;
class LineWrapper;
class PageTable;
class TDivThread;

/// How `GotoPage` reads its index.
enum class PageMove {
    Absolute,  ///< the index is the screen
    Relative,  ///< the index is added to the current screen
    FromEnd,   ///< the index is counted back from the last screen
};

/// What an edit of the screen did to the source lines: `removed` lines from `first` became
/// `added` lines.
struct LinesReplaced {
    std::size_t first = 0;
    std::size_t removed = 0;
    std::size_t added = 0;
};

/// One display line taken by the wrap rule.
struct WrapResult {
    /// Bytes of the display line (at least one character of a non-empty rest).
    std::int64_t length = 0;
    /// The display line takes the rest of its source line.
    bool paragraphEnd = false;
};

/// The text of an open book and everything derived from it that does not depend on drawing:
/// book offsets, width tables, the wrap rule, the page table, the visible screen's display
/// lines, the word count, the find state and the mark-pen entries.
///
/// Book offsets are 1-based byte indexes into the book text (every source line followed by
/// CR LF). Everything runs on the UI thread except the page division, which runs in a
/// `TDivThread` when `Threaded` is set; the fields it shares are atomics.
class TBookText {
public:
    TBookText(IBookOwner& owner, IUiDispatcher& dispatcher);
    /// Stops a running division first; a division-end notice still queued is then dropped.
    ~TBookText();
    TBookText(const TBookText&) = delete;
    TBookText& operator=(const TBookText&) = delete;

    /// Attaches the owner's line list (not owned).
    void SetSourceLines(BookLines* lines);
    BookLines* SourceLines() const { return sourceLines_; }

    const std::array<int, 256>& CharWidths() const { return charWidths_; }
    int WideCharWidth() const { return wideCharWidth_; }
    /// Sets the width tables of the body font; when they change, a divided book is divided
    /// again so the page table matches the new widths. `narrow` gives the advances of a UTF-8
    /// book's narrow characters outside ASCII and measures the double-byte characters of a GBK
    /// or Big5 book as they are drawn (without it they count the wide width).
    void SetWidths(const std::array<int, 256>& charWidths, int wideCharWidth,
                   std::shared_ptr<const CodePointWidths> narrow = nullptr);
    const std::shared_ptr<const CodePointWidths>& NarrowWidths() const { return narrowWidths_; }

    /// The code page the book's text is held in; everything that walks the text by characters
    /// asks it.
    const CodePage& Encoding() const { return *encoding_; }
    /// Takes effect with the next widths, division and layout (the host measures again and
    /// resets after a change).
    void SetEncoding(const CodePage& encoding) { encoding_ = &encoding; }

    int WrapWidth() const { return wrapWidth_; }
    /// Display lines on the whole screen (both pages together in two-page view).
    int ScreenLines() const { return screenLines_; }
    /// Book offset of the first byte of screen `page` (1-based); entry `PageCount` + 1 is the
    /// end offset once the division has ended. 0 for an entry not known.
    std::int64_t PageStarts(std::int64_t page) const;
    /// Screens in the page table; grows while a threaded division runs.
    std::int64_t PageCount() const { return pageCount_.load(std::memory_order_acquire); }
    /// 1-based index of the visible screen.
    std::int64_t CurPage() const { return curPage_; }
    /// The reading position: the offset the next layout shows.
    std::int64_t StartOffset() const { return startOffset_; }

    /// Book offset of the last find hit; -1 when there is none.
    std::int64_t FoundOffset() const { return foundOffset_; }
    /// Byte length of the last find pattern.
    std::int64_t FoundLength() const { return foundLength_; }
    /// The last find hit lies on the visible screen, at `FoundLine` / `FoundChar`.
    bool FoundOnPage() const { return foundOnPage_; }
    /// 0-based display line of the hit.
    int FoundLine() const { return foundLine_; }
    /// 0-based byte position of the hit in its display line.
    std::int64_t FoundChar() const { return foundChar_; }

    bool Dividing() const { return dividing_.load(std::memory_order_acquire); }
    /// The last division ran to the end of the book with all its lines in, so `PageCount` is
    /// the book's. Not while a division runs, nor after one that was stopped or that gave up
    /// waiting for lines still being loaded: such a count is only part of the book.
    bool DivisionComplete() const {
        return !Dividing() && divisionComplete_.load(std::memory_order_acquire);
    }
    bool AbortDivision() const { return abortDivision_.load(std::memory_order_acquire); }
    /// Divide in a background thread (large books) or inline (small books, the preview).
    bool Threaded() const { return threaded_; }
    void SetThreaded(bool threaded) { threaded_ = threaded; }

    /// The wrapped lines of the visible screen; joined they are exactly the screen's bytes.
    const std::vector<std::string>& DisplayLines() const { return displayLines_; }
    /// One kind per display line for speed reading: 0 paragraph edge, 2 even, 1 odd.
    const std::vector<int>& LineKinds() const { return lineKinds_; }
    /// The book's mark-pen entries, "key=colour?length?tag"; filled and saved by the host.
    std::vector<std::string>& MarkEntries() { return markEntries_; }
    const std::vector<std::string>& MarkEntries() const { return markEntries_; }
    /// Marks that touch the visible screen.
    const std::vector<TextAttr>& MarkSpans() const { return markSpans_; }
    /// Characters in the book, not counting spaces; a threaded reset counts them while dividing.
    std::int64_t WordCount() const { return wordCount_.load(std::memory_order_acquire); }
    /// The division is to count the words and has not done so yet: `WordCount` is not the
    /// book's.
    bool WordCountPending() const { return wordsPending_.load(std::memory_order_acquire); }

    /// Width of `bytes` by the tables: single bytes by `CharWidths`, lead bytes
    /// `WideCharWidth`, trail bytes nothing.
    std::int64_t Measure(std::string_view bytes) const;
    /// The display line that starts at 1-based `start` of `line`.
    WrapResult WrapLine(std::string_view line, std::int64_t start) const;
    void CountWords();
    /// Searches `pattern` after the last hit, or from the visible screen when `fromScreen`;
    /// on a hit shows its screen and returns true.
    bool Find(std::string_view pattern, bool fromScreen);
    /// Replaces the visible screen's bytes by `text` and resets; says which source lines it
    /// replaced (none when there was no screen to replace).
    LinesReplaced ReplacePageText(std::string_view text);
    /// Writes the book text to `path` (whole, through a temporary file); returns an empty
    /// string on success, else what went wrong.
    [[nodiscard]] std::string SaveToFile(const std::string& path) const;
    /// Writes the book text to `path` in `form` (a mark and UTF-16 or GB18030 as the form asks),
    /// the form it was read in.
    [[nodiscard]] std::string SaveToFile(const std::string& path, BookEncoding form) const;
    /// Appends a mark entry for the owner's selection.
    void AddMark(int colour, std::string_view tag);
    /// Deletes the mark entries that overlap the owner's selection, and malformed ones.
    void DeleteMarks();
    /// Takes effect at the next layout.
    void SetStartOffset(std::int64_t offset);

    /// Column width in pixels and display lines per screen; a change re-divides the book.
    void SetGeometry(int width, int lines);
    /// Forgets the find hit and the page table, counts words, divides and lays out again.
    void Reset();
    /// How many times the book was reset (a new text, an edit): the end of a division that
    /// began before a load's text came belongs to the text shown before.
    std::uint64_t Resets() const { return resets_; }
    void StartDivision();
    void StopDivision();
    /// The owner's `Loading` has been cleared: a division waiting for more lines goes on.
    void LoadingEnded();
    /// The screen that holds `offset`, waiting (bounded) while the division has not reached it.
    std::int64_t PageOfOffset(std::int64_t offset) const;
    /// Moves to a screen; returns 0 when refused, else `index`.
    std::int64_t GotoPage(std::int64_t index, bool repaint, PageMove mode);
    void GotoOffset(std::int64_t offset);
    /// Wraps the screen at `StartOffset` into display lines, kinds, find hit and mark spans.
    void LayoutPage();

private:
    /// One pass over the book filling the page table; runs in the division thread when threaded.
    void Divide();
    /// Bounded wait while lines are still being loaded and fewer than `needed` are in.
    void WaitForLines(std::size_t needed);
    /// The UI thread's waits for the division give up while the divider itself waits for lines:
    /// the loader hands its lines over on the UI thread, so waiting on would stall both.
    bool DivisionCanProceed() const;
    void JoinDivider();
    /// The wrap rule over the current widths and encoding.
    LineWrapper MakeWrapper() const;
    void ResolveFoundHit(const std::vector<std::int64_t>& lineStarts);
    void ResolveMarkSpans(const std::vector<std::int64_t>& lineStarts);

    IBookOwner& owner_;
    IUiDispatcher& dispatcher_;
    BookLines* sourceLines_ = nullptr;

    const CodePage* encoding_ = &CodePage::Running();
    std::array<int, 256> charWidths_{};
    int wideCharWidth_ = 0;
    std::shared_ptr<const CodePointWidths> narrowWidths_;
    /// The double-byte characters of `encoding_` in the font of `narrowWidths_`, when both are.
    std::shared_ptr<const DoubleByteWidths> pairWidths_;
    int wrapWidth_ = 0;
    int screenLines_ = 0;

    std::unique_ptr<PageTable> pageStarts_;
    std::atomic<std::int64_t> pageCount_{0};
    std::int64_t curPage_ = 1;
    std::int64_t startOffset_ = 1;

    std::int64_t foundOffset_ = -1;
    std::int64_t foundLength_ = 0;
    bool foundOnPage_ = false;
    int foundLine_ = 0;
    std::int64_t foundChar_ = 0;

    std::atomic<bool> dividing_{false};
    std::atomic<bool> divisionComplete_{false};
    std::uint64_t resets_ = 0;
    std::atomic<bool> abortDivision_{false};
    /// The divider is waiting for the loader's next lines.
    std::atomic<bool> awaitingLines_{false};
    // Rung by the divider whenever a screen is published, it starts or stops waiting for lines,
    // or it ends, for the UI thread waiting on one of those.
    mutable WakeSignal published_;
    bool threaded_ = false;
    std::unique_ptr<TDivThread> divThread_;
    /// Queued division-end notices hold a weak reference and do nothing once it is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    std::vector<std::string> displayLines_;
    std::vector<int> lineKinds_;
    std::vector<std::string> markEntries_;
    std::vector<TextAttr> markSpans_;
    std::atomic<std::int64_t> wordCount_{0};
    /// A reset asked for the words to be counted by the next full threaded division.
    std::atomic<bool> wordsPending_{false};
};

}  // namespace vellumar
