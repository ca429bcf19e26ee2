#include <chrono>
#include <optional>
#include <thread>

#include "book/BookText.h"
#include "book/DivThread.h"
#include "book/LineWrapper.h"
#include "book/PageTable.h"
#include "book/ScreenFill.h"

namespace vellumar {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kWaitLimit = std::chrono::milliseconds(10000);
// The divider runs at low priority and also lets other threads in now and then, which keeps the
// window responsive on a machine with one free core.
constexpr std::int64_t kScreensPerYield = 16;

}  // namespace

void TBookText::StartDivision() {
    if (!owner_.LayoutEnabled()) {
        return;
    }
    StopDivision();
    // The divider rewrites the table from its first entry: no screen of the old table may be
    // read meanwhile.
    pageCount_.store(0, std::memory_order_release);
    divisionComplete_.store(false, std::memory_order_release);
    if (!threaded_) {
        Divide();
        owner_.OnDivPages();
        return;
    }
    dividing_.store(true, std::memory_order_release);
    std::weak_ptr<int> alive = alive_;
    divThread_ = std::make_unique<TDivThread>([this, alive] {
        Divide();
        dividing_.store(false, std::memory_order_release);
        published_.Notify();
        dispatcher_.Post([this, alive] {
            if (alive.lock()) {
                owner_.OnDivPages();
            }
        });
    });
}

void TBookText::StopDivision() {
    // Whatever comes next (new text, widths or size), the table is no longer the book's whole.
    divisionComplete_.store(false, std::memory_order_release);
    if (Dividing()) {
        abortDivision_.store(true, std::memory_order_release);
        if (sourceLines_ != nullptr) {
            sourceLines_->WakeWaiters();  // a divider waiting for lines stops waiting
        }
    }
    JoinDivider();
    abortDivision_.store(false, std::memory_order_release);
}

void TBookText::JoinDivider() {
    if (divThread_) {
        divThread_->Join();
        divThread_.reset();
    }
}

void TBookText::WaitForLines(std::size_t needed) {
    if (!owner_.Loading() || sourceLines_->Size() >= needed || AbortDivision()) {
        return;
    }
    // While the divider waits for lines the UI thread must not wait for it.
    awaitingLines_.store(true, std::memory_order_release);
    published_.Notify();
    sourceLines_->WaitForSize(
        needed, [this] { return !owner_.Loading() || AbortDivision(); }, Clock::now() + kWaitLimit);
    awaitingLines_.store(false, std::memory_order_release);
}

void TBookText::LoadingEnded() {
    if (sourceLines_ != nullptr) {
        sourceLines_->WakeWaiters();
    }
}

bool TBookText::DivisionCanProceed() const {
    return Dividing() && !awaitingLines_.load(std::memory_order_acquire);
}

// Each new start is stored before the count that exposes it is raised, so a reader on another
// thread never sees an entry that is not written yet.
void TBookText::Divide() {
    if (sourceLines_ == nullptr || screenLines_ <= 0 || wrapWidth_ <= 0 || sourceLines_->Empty()) {
        divisionComplete_.store(!AbortDivision() && !owner_.Loading(), std::memory_order_release);
        return;
    }
    const bool countWords = wordsPending_.load(std::memory_order_acquire);
    LineWrapper wrapper = MakeWrapper();
    LineCursor at;
    std::int64_t offset = 1;
    std::int64_t words = 0;
    std::int64_t count = 1;
    bool reachedEnd = false;
    pageStarts_->Set(1, {offset, 0, 0});
    pageCount_.store(count, std::memory_order_release);
    for (;;) {
        WaitForLines(at.line + static_cast<std::size_t>(screenLines_) + 2);
        if (AbortDivision()) {
            break;
        }
        std::optional<ScreenFill> fill;
        sourceLines_->Read([&](LinesView lines) {
            if (!AtBookEnd(lines, at)) {
                fill = FillScreen(lines, at, screenLines_, wrapper, countWords, nullptr);
            }
        });
        if (!fill) {
            reachedEnd = true;
            break;
        }
        offset += fill->bytes;
        words += fill->words;
        at = fill->next;
        pageStarts_->Set(count + 1, {offset, at.line, at.pos});
        pageCount_.store(++count, std::memory_order_release);
        published_.Notify();
        if (count % kScreensPerYield == 0) {
            std::this_thread::yield();
        }
    }
    pageCount_.store(count - 1, std::memory_order_release);
    divisionComplete_.store(reachedEnd && !AbortDivision() && !owner_.Loading(),
                            std::memory_order_release);
    published_.Notify();
    if (countWords && reachedEnd) {
        wordCount_.store(words, std::memory_order_release);
        wordsPending_.store(false, std::memory_order_release);
    }
}

std::int64_t TBookText::PageOfOffset(std::int64_t offset) const {
    published_.WaitUntil(Clock::now() + kWaitLimit, [&] {
        const std::int64_t count = PageCount();
        return !DivisionCanProceed() || (count > 0 && pageStarts_->Get(count).offset > offset);
    });
    std::int64_t count = PageCount();
    if (count == 0) {
        return 1;
    }
    // The largest screen whose start is at or below the offset.
    std::int64_t low = 1;
    std::int64_t high = count;
    while (low < high) {
        std::int64_t mid = low + (high - low + 1) / 2;
        if (pageStarts_->Get(mid).offset <= offset) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return low;
}

}  // namespace vellumar
