#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vellumar {

/// Lets a thread sleep until another thread changes what it waits for. The state itself lives
/// elsewhere (atomics, a locked list); whoever changes it calls `Notify` afterwards, and a waiter
/// re-checks its condition on every wake, so no change made before a wait is missed.
class WakeSignal {
public:
    using Clock = std::chrono::steady_clock;

    /// Wakes every waiter to check its condition again.
    void Notify() {
        // Taking the lock orders the change before a waiter's check: a waiter is either still
        // to check (and sees the change) or already asleep (and gets the notification).
        { std::lock_guard lock(mutex_); }
        wake_.notify_all();
    }

    /// Sleeps until `ready()` holds or `deadline` passes; returns `ready()`.
    template <class Ready>
    bool WaitUntil(Clock::time_point deadline, Ready ready) {
        std::unique_lock lock(mutex_);
        return wake_.wait_until(lock, deadline, ready);
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
};

}  // namespace vellumar
