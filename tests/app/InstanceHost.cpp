#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "app/Application.h"

namespace {

/// Runs the event loop for `ms` milliseconds, as an open message box would. False when the
/// loop was ended from outside before.
bool StayBusy(int ms) {
    QEventLoop busy;
    bool waited = false;
    QTimer::singleShot(ms, &busy, [&busy, &waited] {
        waited = true;
        busy.quit();
    });
    busy.exec();
    return waited;
}

/// A main window that, when VELLUMAR_HOST_ASK_MS is set, keeps a question about an unsaved
/// edit open that long before it closes. It writes "question" on its output when it asks, and
/// then "answered", or "cut short" when something ended the question before the reader could.
class HostWindow final : public QWidget {
protected:
    void closeEvent(QCloseEvent* event) override {
        const int askMs = qEnvironmentVariableIntValue("VELLUMAR_HOST_ASK_MS");
        if (askMs > 0) {
            std::fputs("question\n", stdout);
            std::fflush(stdout);
            std::fputs(StayBusy(askMs) ? "answered\n" : "cut short\n", stdout);
            std::fflush(stdout);
        }
        event->accept();
    }
};

}  // namespace

// The program's whole life with a plain window in place of the book windows, so that start-up,
// shut-down and closing from outside can be tried on their own. Each run marks the settings
// with its process number. VELLUMAR_HOST_START_MS keeps the start-up busy that long, as a
// message box shown while starting would.
int main(int argc, char** argv) {
    return vellumar::RunApplication(argc, argv, [](vellumar::ApplicationState& state) {
        state.settings->SaveFirstScheme(state.appearance);
        state.general.lastpagex = static_cast<std::int32_t>(QCoreApplication::applicationPid());
        const int busyMs = qEnvironmentVariableIntValue("VELLUMAR_HOST_START_MS");
        if (busyMs > 0) {
            StayBusy(busyMs);
        }
        auto window = std::make_unique<HostWindow>();
        window->show();
        return window;
    });
}
