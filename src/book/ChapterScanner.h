#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "book/ChapterRules.h"

namespace vellumar {

class BookLines;
class IUiDispatcher;
class TDivThread;

/// Finds a book's chapter headings on a background thread and hands them to the UI thread a
/// batch at a time, so that a long book's contents fill in while it is scanned.
///
/// The UI thread calls every member. Batches arrive in book order through `deliver`, on the UI
/// thread; nothing found by a scan arrives after that scan was stopped or restarted.
class ChapterScanner {
public:
    /// `finished` is true on the last batch of a scan that reached the last line (it may be
    /// empty); a resumed scan finishes again when it reaches the new last line.
    using Deliver = std::function<void(std::vector<Chapter> found, bool finished)>;

    ChapterScanner(IUiDispatcher& ui, Deliver deliver);
    ~ChapterScanner();
    ChapterScanner(const ChapterScanner&) = delete;
    ChapterScanner& operator=(const ChapterScanner&) = delete;

    /// Scans `lines` (which must outlive the scan) from the first line; whatever an earlier
    /// scan has not delivered yet is dropped.
    void Start(const BookLines& lines, std::shared_ptr<const ChapterRules> rules);
    /// Goes on over the lines appended since the scan reached the last line: a book loaded in
    /// chunks calls this after each chunk.
    void Resume();
    /// Ends the scan; nothing more is delivered until the next `Start`.
    void Stop();
    /// A scan is still working through lines.
    bool Running() const;

private:
    struct Shared;
    void Launch();
    void Work();
    void Post(std::vector<Chapter> found, bool finished);

    IUiDispatcher& ui_;
    std::shared_ptr<Shared> shared_;
    const BookLines* lines_ = nullptr;
    std::shared_ptr<const ChapterRules> rules_;
    std::unique_ptr<TDivThread> thread_;
    // Where the scan goes on; the worker owns them while it runs.
    std::size_t nextLine_ = 0;
    std::int64_t nextOffset_ = 1;
    mutable std::mutex mutex_;
    bool running_ = false;
    bool more_ = false;
    std::atomic<bool> stop_{false};
};

}  // namespace vellumar
