/*
 * Searches, edits, saves and marks the book through the source line list. Find walks the lines
 * under the list's lock, turns byte indexes into book offsets by adding each line's length plus
 * two for its CR LF, and moves to the hit's screen. ReplacePageText takes the line and byte
 * positions of the visible screen and of the next one from the page table, rebuilds only the lines
 * between them, and then resets. Mark entries are strings handled by the MarkEntry helpers, and
 * deletion compares their key ranges with the owner's selection.
 */
#include <algorithm>
#include <functional>
#include <optional>

#include "book/BookText.h"
#include "book/MarkEntry.h"
#include "book/PageTable.h"
#include "book/ScreenFill.h"
#include "platform/AtomicFile.h"
#include "platform/BookEncoding.h"
#include "platform/CodePage.h"

namespace vellumar {
namespace {

using Searcher = std::boyer_moore_horspool_searcher<std::string_view::const_iterator>;

// The first match at or after `from` that begins on a character boundary of `line`.
std::optional<std::size_t> FindOnBoundary(std::string_view line, std::size_t from,
                                          const Searcher& searcher, const CodePage& page) {
    // boundary only moves forward, because each later match lies past the earlier one, so the
    // character walk never restarts from 0.
    std::size_t boundary = 0;  // a character start at or before every later match
    while (from < line.size()) {
        auto [match, matchEnd] =
            searcher(line.begin() + static_cast<std::ptrdiff_t>(from), line.end());
        if (match == line.end()) {
            return std::nullopt;
        }
        auto pos = static_cast<std::size_t>(match - line.begin());
        while (boundary < pos) {
            boundary += page.CharLength(line, boundary);
        }
        // A match that starts inside a multi-byte character makes boundary step past pos, so the
        // search starts again one byte after it.
        if (boundary == pos) {
            return pos;
        }
        from = pos + 1;
    }
    return std::nullopt;
}

}  // namespace

bool TBookText::Find(std::string_view pattern, bool fromScreen) {
    if (pattern.empty() || sourceLines_ == nullptr) {
        return false;
    }
    // With no earlier hit and fromScreen false, foundOffset_ is -1, so threshold is -1 and
    // firstAccepted is 0, and the search covers the whole book from its first byte.
    const std::int64_t threshold = fromScreen ? startOffset_ : foundOffset_;
    const std::int64_t firstAccepted = fromScreen ? startOffset_ : foundOffset_ + 1;
    const Searcher searcher(pattern.begin(), pattern.end());
    std::optional<std::int64_t> hit;
    sourceLines_->Read([&](LinesView lines) {
        std::int64_t lineStart = 1;
        for (std::string_view line : lines) {
            auto size = static_cast<std::int64_t>(line.size());
            // from is the first acceptable index within this line. Example: firstAccepted 9 and a
            // line starting at offset 6 give from 3; a line that ends before firstAccepted gets a
            // from at or past its size and is skipped.
            std::int64_t from = std::max<std::int64_t>(0, firstAccepted - lineStart);
            if (lineStart + size + 1 >= threshold && from < size) {
                auto pos =
                    FindOnBoundary(line, static_cast<std::size_t>(from), searcher, *encoding_);
                if (pos) {
                    hit = lineStart + static_cast<std::int64_t>(*pos);
                    // Returning here ends the scan at the first hit, so the earliest match in book
                    // order wins.
                    return;
                }
            }
            lineStart += size + 2;
        }
    });
    if (!hit) {
        return false;
    }
    foundOffset_ = *hit;
    foundLength_ = static_cast<std::int64_t>(pattern.size());
    GotoOffset(*hit);
    owner_.Redraw();
    return true;
}

// Only the source lines the screen touches are rebuilt: the screen's first line up to the
// screen, the new text, and the rest of the line the next screen begins in.
LinesReplaced TBookText::ReplacePageText(std::string_view text) {
    if (sourceLines_ == nullptr) {
        return {};
    }
    // Stopping the division keeps the page table still while its entries are read. Reset below
    // starts the division again.
    StopDivision();
    const std::int64_t count = PageCount();
    PageStart from;
    PageStart to;
    // With an empty book and no table, the text becomes the whole book: nothing is kept or
    // removed, and the new lines go in at 0.
    if (count == 0) {
        if (!sourceLines_->Empty()) {
            return {};  // not divided: there is no visible screen to replace
        }
    } else {
        if (curPage_ < 1 || curPage_ > count) {
            return {};
        }
        from = pageStarts_->Get(curPage_);
        to = pageStarts_->Get(curPage_ + 1);
    }
    const std::size_t lineCount = sourceLines_->Size();
    std::string middle;
    if (from.line < lineCount) {
        middle = sourceLines_->Line(from.line).substr(0, static_cast<std::size_t>(from.pos));
    }
    middle += text;
    // By default every line from the screen's first line to the end of the book is replaced, which
    // fits a last screen whose next entry lies past the lines.
    std::size_t replaced = lineCount - std::min(from.line, lineCount);
    if (to.line < lineCount) {
        std::string tail = sourceLines_->Line(to.line);
        middle.append(tail, std::min(tail.size(), static_cast<std::size_t>(to.pos)));
        middle += "\r\n";
        replaced = to.line - from.line + 1;
    }
    std::vector<std::string> lines = SplitTextLines(middle);
    const LinesReplaced change{std::min(from.line, lineCount), replaced, lines.size()};
    sourceLines_->Replace(from.line, replaced, std::move(lines));
    Reset();
    return change;
}

std::string TBookText::SaveToFile(const std::string& path) const {
    return SaveToFile(path, PlainEncodingOf(*encoding_));
}

std::string TBookText::SaveToFile(const std::string& path, BookEncoding form) const {
    // Without a source list, an empty text is encoded and written.
    const std::string text = sourceLines_ != nullptr ? sourceLines_->Text() : "";
    return WriteFileAtomically(path, EncodeBook(text, form));
}

void TBookText::AddMark(int colour, std::string_view tag) {
    MarkSelection selection = owner_.Selection();
    markEntries_.push_back(FormatMarkEntry(selection.key, colour, selection.length, tag));
}

void TBookText::DeleteMarks() {
    MarkSelection selection = owner_.Selection();
    const std::int64_t a = selection.key;
    const std::int64_t e = MarkEntry{selection.key, selection.length, {}}.LastKey();
    // Unparseable entries are kept. Parsed entries are removed when either end of the selection
    // lies inside the mark, when the mark lies inside the selection, or when the mark's key or
    // length is not positive.
    std::erase_if(markEntries_, [a, e](const std::string& entry) {
        std::optional<MarkEntry> mark = ParseMarkEntry(entry);
        if (!mark) {
            return false;  // not ours to judge: kept and ignored
        }
        const std::int64_t c = mark->key;
        const std::int64_t d = mark->length;
        const std::int64_t cLast = mark->LastKey();
        return (e >= c && e <= cLast) || (a >= c && a <= cLast) || (c >= a && cLast < e) ||
               c <= 0 || d <= 0;
    });
}

}  // namespace vellumar
