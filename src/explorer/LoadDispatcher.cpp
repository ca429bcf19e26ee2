/*
 * Runs posted calls on the thread that the dispatcher object lives in. Each call is wrapped in a
 * private event type and delivered through the Qt event queue at low priority.
 */
#include "explorer/LoadDispatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

namespace vellumar {
namespace {

const QEvent::Type kCallEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class CallEvent final : public QEvent {
public:
    explicit CallEvent(std::function<void()> call) : QEvent(kCallEvent), call_(std::move(call)) {}
    void Run() { call_(); }

private:
    std::function<void()> call_;
};

}  // namespace

void LoadDispatcher::Post(std::function<void()> call) {
    // Qt takes ownership of the posted event and deletes it after delivery.
    QCoreApplication::postEvent(this, new CallEvent(std::move(call)), Qt::LowEventPriority);
}

bool LoadDispatcher::event(QEvent* event) {
    if (event->type() == kCallEvent) {
        static_cast<CallEvent*>(event)->Run();
        return true;
    }
    return QObject::event(event);
}

}  // namespace vellumar
