#pragma once

#include <functional>
#include <thread>

namespace vellumar {

/// The background thread that divides a large book into screens.
///
/// It runs its body at low priority, so the window stays responsive while a long book is
/// divided. The thread is joined by `Join` or on destruction; the body itself must return
/// promptly once its book asks it to stop.
class TDivThread {
public:
    explicit TDivThread(std::function<void()> body);
    ~TDivThread();
    TDivThread(const TDivThread&) = delete;
    TDivThread& operator=(const TDivThread&) = delete;

    /// Waits for the body to return; harmless when already joined.
    void Join();

private:
    std::thread thread_;
};

}  // namespace vellumar
