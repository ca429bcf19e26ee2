#include "reader/FirstWindow.h"

#include <cstdio>

namespace vellumar {

QWidget* OpenFirstWindow(const QString&) {
    std::fputs("vellumar: the book window is not built yet.\n", stderr);
    return nullptr;
}

}  // namespace vellumar
