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

/// The program's own windows: reopens `lastfile` when the reading window is to come first (the
/// last run ended there, or the command line named a file), else opens the window's default
/// book. A last book that cannot be read, or a book the command line named that does not exist,
/// is reported and the default book opened instead.
std::unique_ptr<QWidget> StartWindows(ApplicationState& state);

/// The file the first window opens: `lastfile` when the reading window is to come first, else
/// empty (the window's own choice).
std::string FirstBookPath(const ApplicationState& state);

}  // namespace vellumar
