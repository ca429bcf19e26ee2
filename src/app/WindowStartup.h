#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/ApplicationState.h"

namespace vellumar {

class IExplorer;
class IReadingWindow;

/// Creates the windows of a normal run once the state is loaded and shows the first one.
/// Returns the main window (its closing ends the run), or nullptr when none could be opened.
using WindowStarter = std::function<std::unique_ptr<QWidget>(ApplicationState&)>;

/// The reading window as its maker hands it over: the window itself and its side of the links.
struct ReadingWindowParts {
    std::unique_ptr<QWidget> window;
    IReadingWindow* links = nullptr;
};

/// Makes the reading window for the explorer it reports to.
using ReadingWindowMaker = std::function<ReadingWindowParts(IExplorer&, ApplicationState&)>;

/// The program's reading window, `TFmBook`.
ReadingWindowParts MakeBookWindow(IExplorer& explorer, ApplicationState& state);

/// The program's windows in their order: the explorer (the main window), then the reading
/// window; then the start-up is completed once, and the explorer is shown unless the reading
/// window came first. A file named on the command line that does not exist is reported and the
/// explorer shows its folder. The main window owns the reading window and destroys it first.
std::unique_ptr<QWidget> StartWindows(ApplicationState& state,
                                      const ReadingWindowMaker& makeReading);

}  // namespace vellumar
