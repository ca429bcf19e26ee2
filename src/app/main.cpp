/*
 * Calls ShareOneAllocatorPool first, then runs the application with the explorer and the book
 * reading window.
 */
#include "app/Application.h"
#include "platform/FreeMemory.h"

int main(int argc, char** argv) {
    vellumar::ShareOneAllocatorPool();
    return vellumar::RunApplication(argc, argv, [](vellumar::ApplicationState& state) {
        return vellumar::StartWindows(state, vellumar::MakeBookWindow);
    });
}
