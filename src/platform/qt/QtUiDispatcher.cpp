/*
 * Queues a call to run later in the event loop of the application object's thread.
 */
#include "platform/qt/QtUiDispatcher.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <utility>

namespace vellumar {

void QtUiDispatcher::Post(std::function<void()> call) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

}  // namespace vellumar
