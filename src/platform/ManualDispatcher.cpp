#include "platform/ManualDispatcher.h"

#include <chrono>
#include <utility>

namespace vellumar {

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
        std::unique_lock lock(mutex_);
        if (!posted_.wait_until(lock, deadline, [this] { return !queue_.empty(); })) {
            return done();
        }
    }
}

}  // namespace vellumar
