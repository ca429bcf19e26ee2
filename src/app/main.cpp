#include "app/Application.h"

int main(int argc, char** argv) {
    return vellumar::RunApplication(argc, argv, [](vellumar::ApplicationState& state) {
        return vellumar::StartWindows(state, vellumar::MakeBookWindow);
    });
}
