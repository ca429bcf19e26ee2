#pragma once

#include <QObject>
#include <functional>

#include "platform/UiDispatcher.h"

namespace vellumar {

/// Carries a background preparation's chunks to the user-interface thread at the priority of
/// paints: a large book posts hundreds of chunks, and at the normal priority they would all run
/// before the first screen is drawn or a key is answered.
class LoadDispatcher final : public QObject, public IUiDispatcher {
    Q_OBJECT
public:
    using QObject::QObject;
    void Post(std::function<void()> call) override;

protected:
    bool event(QEvent* event) override;
};

}  // namespace vellumar
