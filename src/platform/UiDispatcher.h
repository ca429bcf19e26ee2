#pragma once

#include <functional>

namespace vellumar {

/// Hands a call over to the user-interface thread.
///
/// Workers never touch a window; they post what the window must do, and the call runs later on
/// the UI thread, in the order posted.
class IUiDispatcher {
public:
    virtual ~IUiDispatcher() = default;
    /// Queues `call` to run on the UI thread. Safe to call from any thread.
    virtual void Post(std::function<void()> call) = 0;
};

}  // namespace vellumar
