/*
 * Runs a restartable background scan over BookLines in batches and posts the chapters it finds to
 * the UI thread. Each Stop bumps a generation counter in Shared, and a queued delivery runs only
 * if the generation it captured is still current. Start resets the position; Resume either
 * launches a new worker or sets `more_` so the running one reads again before ending. `running_`
 * and `more_` change only under `mutex_`, so a Resume cannot miss the worker's decision to end.
 */
#include "book/ChapterScanner.h"

#include <utility>

#include "book/BookLines.h"
#include "book/DivThread.h"
#include "platform/UiDispatcher.h"

namespace vellumar {
namespace {

// Lines read under one hold of the book's lock: short enough not to keep the page division
// waiting, long enough that the lock is not taken per line.
constexpr std::size_t kBatchLines = 8192;

}  // namespace

// What outlives the scanner for the deliveries still queued on the UI thread.
struct ChapterScanner::Shared {
    Deliver deliver;
    std::atomic<std::uint64_t> generation{0};
};

ChapterScanner::ChapterScanner(IUiDispatcher& ui, Deliver deliver)
    : ui_(ui), shared_(std::make_shared<Shared>()) {
    shared_->deliver = std::move(deliver);
}

ChapterScanner::~ChapterScanner() {
    Stop();
}

void ChapterScanner::Start(const BookLines& lines, std::shared_ptr<const ChapterRules> rules) {
    Stop();
    lines_ = &lines;
    rules_ = std::move(rules);
    nextLine_ = 0;
    // The first line's heading gets offset 1.
    nextOffset_ = 1;
    Launch();
}

void ChapterScanner::Resume() {
    if (lines_ == nullptr || rules_ == nullptr) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (running_) {
            more_ = true;  // the worker looks again before it ends
            return;
        }
    }
    Launch();
}

void ChapterScanner::Stop() {
    // Work checks `stop_` after every line, so Join waits for at most one line rather than a whole
    // batch.
    stop_ = true;
    if (thread_) {
        thread_->Join();
        thread_.reset();
    }
    stop_ = false;
    // Bumping the generation voids every delivery from the stopped scan that is still queued.
    ++shared_->generation;
    std::lock_guard lock(mutex_);
    running_ = false;
    more_ = false;
}

bool ChapterScanner::Running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void ChapterScanner::Launch() {
    if (thread_) {
        thread_->Join();  // a worker that has already said it is done
    }
    {
        std::lock_guard lock(mutex_);
        running_ = true;
        more_ = false;
    }
    // The worker captures `this`; the destructor's Stop joins it before any member is destroyed.
    thread_ = std::make_unique<TDivThread>([this] { Work(); });
}

void ChapterScanner::Work() {
    for (;;) {
        std::vector<Chapter> found;
        std::size_t read = 0;
        lines_->ReadRange(nextLine_, kBatchLines, [&](LinesView lines) {
            read = lines.size();
            for (std::string_view line : lines) {
                if (auto title = rules_->HeadingTitle(line)) {
                    found.push_back({nextOffset_, std::move(*title)});
                }
                // Lines are counted plus 2 each, as in ChapterRules::ScanText.
                nextOffset_ += static_cast<std::int64_t>(line.size()) + 2;
                if (stop_) {
                    return;
                }
            }
        });
        // A stopped batch is dropped without advancing `nextLine_`, and Start resets it anyway.
        if (stop_) {
            return;
        }
        nextLine_ += read;
        // A full batch means more lines may follow, so it reads on without taking the lock.
        if (read == kBatchLines) {
            if (!found.empty()) {
                Post(std::move(found), false);
            }
            continue;
        }
        // The decision to end is made under the lock, so a concurrent Resume either sees
        // `running_` true and sets `more_`, or sees it false and launches again.
        std::lock_guard lock(mutex_);
        if (more_) {
            more_ = false;
            if (!found.empty()) {
                Post(std::move(found), false);
            }
            continue;
        }
        running_ = false;
        // The last batch is posted even when empty, so the UI always learns the scan reached the
        // end.
        Post(std::move(found), true);
        return;
    }
}

void ChapterScanner::Post(std::vector<Chapter> found, bool finished) {
    // The generation is read when the batch is posted. If Stop bumps it before the UI thread runs
    // the task, the task does nothing.
    const std::uint64_t generation = shared_->generation;
    // Capturing `shared_` by shared_ptr keeps the callback and counter alive for tasks that run
    // after the scanner is gone.
    ui_.Post([shared = shared_, generation, found = std::move(found), finished]() mutable {
        if (shared->generation == generation && shared->deliver) {
            shared->deliver(std::move(found), finished);
        }
    });
}

}  // namespace vellumar
