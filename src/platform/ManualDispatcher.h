#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/UiDispatcher.h"

namespace vellumar {

/// A dispatcher whose queue is drained by hand: the thread that calls `RunPending` plays the UI
/// thread. Used by tests and by headless tools that have no event loop.
class ManualDispatcher final : public IUiDispatcher {
public:
    void Post(std::function<void()> call) override;
    /// Runs every queued call, including calls queued while running; returns how many ran.
    std::size_t RunPending();
    /// Drains the queue until `done` holds or `timeoutMs` passes; true when `done` held. Sleeps
    /// until a call is posted, checking `done` after each drain and every 20 ms besides.
    bool RunUntil(const std::function<bool()>& done, int timeoutMs = 10000);

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace vellumar
