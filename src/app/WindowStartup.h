#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/ApplicationState.h"

namespace vellumar {

/// Creates the windows of a normal run once the state is loaded and shows the first one.
/// Returns the main window (its closing ends the run), or nullptr when none could be opened.
using WindowStarter = std::function<std::unique_ptr<QWidget>(ApplicationState&)>;

/// The program's own windows: reopens the book given on the command line, else the last book
/// when the reading window was in front at the last exit.
std::unique_ptr<QWidget> StartWindows(ApplicationState& state);

/// The file the first window opens: `lastfile` when the reading window is to come first, else
/// the command-line path when there is one, else empty (the window's own choice).
std::string FirstBookPath(const ApplicationState& state);

}  // namespace vellumar
