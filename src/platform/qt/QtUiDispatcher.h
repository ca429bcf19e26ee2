#pragma once

#include "platform/UiDispatcher.h"

namespace vellumar {

/// Posts calls into the Qt event loop of the application's main thread.
class QtUiDispatcher final : public IUiDispatcher {
public:
    void Post(std::function<void()> call) override;
};

}  // namespace vellumar
