#include <algorithm>
#include <chrono>

#include "book/BookText.h"
#include "book/LineWrapper.h"
#include "book/MarkEntry.h"
#include "book/PageTable.h"
#include "book/ScreenFill.h"

namespace vellumar {
namespace {

// Collects a screen's display lines with their line breaks and, per display line, the source
// line it came from (the kinds are counted per source line).
class DisplayLineCollector final : public IDisplayLineSink {
public:
    DisplayLineCollector(std::vector<std::string>& lines, std::vector<std::size_t>& sources)
        : lines_(lines), sources_(sources) {}

    void Take(std::size_t sourceLine, std::string_view bytes, bool endsLine) override {
        std::string& line = lines_.emplace_back(bytes);
        if (endsLine) {
            line += "\r\n";
        }
        sources_.push_back(sourceLine);
    }

private:
    std::vector<std::string>& lines_;
    std::vector<std::size_t>& sources_;
};

// Inside one piece of a source line the kinds alternate 2, 1, 2, ... from its second display
// line; its first and last display line are 0, and so is every line of a piece of three or less.
void AssignKinds(const std::vector<std::size_t>& sources, std::vector<int>& kinds) {
    kinds.assign(sources.size(), 0);
    std::size_t first = 0;
    while (first < sources.size()) {
        std::size_t end = first + 1;
        while (end < sources.size() && sources[end] == sources[first]) {
            ++end;
        }
        if (end - first > 3) {
            for (std::size_t i = first + 1; i + 1 < end; ++i) {
                kinds[i] = (i - first + 1) % 2 == 0 ? 2 : 1;
            }
        }
        first = end;
    }
}

struct ScreenPlace {
    int line;
    std::int64_t pos;  // 0-based within the display line
};

// The display line holding book offset `offset`; `lineStarts` has one more entry, the end.
ScreenPlace PlaceOf(const std::vector<std::int64_t>& lineStarts, std::int64_t offset) {
    auto next = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
    auto line = static_cast<int>(next - lineStarts.begin()) - 1;
    return {line, offset - lineStarts[static_cast<std::size_t>(line)]};
}

}  // namespace

void TBookText::LayoutPage() {
    if (!owner_.LayoutEnabled() || sourceLines_ == nullptr) {
        return;
    }
    displayLines_.clear();
    lineKinds_.clear();
    markSpans_.clear();
    foundOnPage_ = false;
    if (sourceLines_->Empty() || screenLines_ <= 0 || wrapWidth_ <= 0) {
        return;
    }
    // The first screens come quickly; waiting for a few keeps the first page turns smooth.
    published_.WaitUntil(WakeSignal::Clock::now() + std::chrono::milliseconds(10000),
                         [this] { return !DivisionCanProceed() || PageCount() > 3; });
    curPage_ = PageOfOffset(startOffset_);
    if (!Dividing() && PageCount() == 0) {
        return;
    }
    PageStart start = PageCount() > 0 ? pageStarts_->Get(curPage_) : PageStart{1, 0, 0};

    std::vector<std::size_t> sources;
    DisplayLineCollector collector(displayLines_, sources);
    LineWrapper wrapper = MakeWrapper();
    sourceLines_->Read([&](LinesView lines) {
        if (!AtBookEnd(lines, {start.line, start.pos})) {
            FillScreen(lines, {start.line, start.pos}, screenLines_, wrapper, false, &collector);
        }
    });
    AssignKinds(sources, lineKinds_);

    std::vector<std::int64_t> lineStarts{start.offset};
    for (const std::string& line : displayLines_) {
        lineStarts.push_back(lineStarts.back() + static_cast<std::int64_t>(line.size()));
    }
    ResolveFoundHit(lineStarts);
    ResolveMarkSpans(lineStarts);
}

void TBookText::ResolveFoundHit(const std::vector<std::int64_t>& lineStarts) {
    if (displayLines_.empty() || foundOffset_ < lineStarts.front() ||
        foundOffset_ >= lineStarts.back()) {
        return;
    }
    ScreenPlace place = PlaceOf(lineStarts, foundOffset_);
    foundOnPage_ = true;
    foundLine_ = place.line;
    foundChar_ = place.pos;
}

void TBookText::ResolveMarkSpans(const std::vector<std::int64_t>& lineStarts) {
    const std::int64_t screenFirst = lineStarts.front();
    const std::int64_t screenLast = lineStarts.back() - 1;
    if (screenLast < screenFirst) {
        return;
    }
    for (const std::string& entry : markEntries_) {
        std::optional<MarkEntry> mark = ParseMarkEntry(entry);
        if (!mark || !mark->colour || mark->length <= 0) {
            continue;
        }
        std::int64_t first = mark->FirstOffset();
        std::int64_t last = mark->LastOffset();
        if (last < screenFirst || first > screenLast) {
            continue;
        }
        ScreenPlace from = PlaceOf(lineStarts, std::max(first, screenFirst));
        ScreenPlace to = PlaceOf(lineStarts, std::min(last, screenLast));
        markSpans_.push_back(
            {static_cast<int>(*mark->colour), from.line, to.line, from.pos + 1, to.pos + 2});
    }
}

}  // namespace vellumar
