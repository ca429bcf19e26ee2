#pragma once

#include "app/WindowStartup.h"

namespace vellumar {

/// The whole life of the process: decides the mode from the first argument, loads the state,
/// starts the windows with `startWindows`, runs the event loop and saves the state once the
/// windows are gone. Returns the exit code.
int RunApplication(int argc, char** argv, const WindowStarter& startWindows);

}  // namespace vellumar
