#include "platform/ManualDispatcher.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace vellumar {
namespace {

constexpr auto kRecheck = std::chrono::milliseconds(20);

}  // namespace

void ManualDispatcher::Post(std::function<void()> call) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(call));
    }
    posted_.notify_all();
}

std::size_t ManualDispatcher::RunPending() {
    std::size_t ran = 0;
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) {
                return ran;
            }
            call = std::move(queue_.front());
            queue_.pop_front();
        }
        call();
        ++ran;
    }
}

bool ManualDispatcher::RunUntil(const std::function<bool()>& done, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        RunPending();
        if (done()) {
            return true;
        }
        // Sleeps until something is posted. What `done` reads may also change without a post
        // (a worker clears its running flag after its last post, and may be gone by then), so
        // it is looked at again after a short while even when nothing comes.
        const auto wake = std::min(deadline, std::chrono::steady_clock::now() + kRecheck);
        std::unique_lock lock(mutex_);
        posted_.wait_until(lock, wake, [this] { return !queue_.empty(); });
        if (std::chrono::steady_clock::now() >= deadline && queue_.empty()) {
            lock.unlock();
            return done();
        }
    }
}

}  // namespace vellumar
