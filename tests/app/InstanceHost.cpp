#include <QCoreApplication>
#include <QWidget>

#include "app/Application.h"

// The program's whole life with a plain window in place of the book windows, so that start-up,
// shut-down and closing from outside can be tried on their own. Each run marks the settings
// with its process number.
int main(int argc, char** argv) {
    return vellumar::RunApplication(argc, argv, [](vellumar::ApplicationState& state) {
        state.settings->SaveFirstScheme(state.appearance);
        state.general.lastpagex = static_cast<std::int32_t>(QCoreApplication::applicationPid());
        auto window = std::make_unique<QWidget>();
        window->show();
        return window;
    });
}
