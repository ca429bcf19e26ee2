#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include "app/Application.h"

// The program's whole life with a plain window in place of the book windows, so that start-up,
// shut-down and closing from outside can be tried on their own. Each run marks the settings
// with its process number. VELLUMAR_HOST_START_MS keeps the start-up busy that long, as a
// message box shown while starting would.
int main(int argc, char** argv) {
    return vellumar::RunApplication(argc, argv, [](vellumar::ApplicationState& state) {
        state.settings->SaveFirstScheme(state.appearance);
        state.general.lastpagex = static_cast<std::int32_t>(QCoreApplication::applicationPid());
        int busyMs = qEnvironmentVariableIntValue("VELLUMAR_HOST_START_MS");
        if (busyMs > 0) {
            QEventLoop busy;
            QTimer::singleShot(busyMs, &busy, &QEventLoop::quit);
            busy.exec();
        }
        auto window = std::make_unique<QWidget>();
        window->show();
        return window;
    });
}
