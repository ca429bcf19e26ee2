#include "app/WindowStartup.h"

#include "app/CollectionsStartup.h"
#include "app/OptionsWindows.h"
#include "app/WindowPlacement.h"
#include "explorer/UnMain.h"
#include "platform/Dialogs.h"
#include "reading/UnBook.h"

namespace vellumar {
namespace {

/// Fits a window that took its stored bounds to the screens again, now that its minimum size
/// is known: a window grown to its minimum may reach off the screen otherwise. Once shown and
/// framed, its whole frame is kept on the screens. A maximised or full-screen window keeps its
/// normal bounds for later.
void KeepOnScreen(QWidget& window, const QList<QRect>& screens) {
    if ((window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) == 0) {
        PlaceWindowFrame(window, FitOnScreens(QRect(window.pos(), window.size()), screens));
    }
    new FrameOnScreens(window, AvailableScreenAreas);
}

bool NamedBookIsMissing(const ApplicationState& state) {
    // The command line sets `lastfile` only to a file that exists, and clears `mainexit` only
    // for a path that names a file.
    return !state.commandLinePath.empty() && !state.general.mainexit &&
           state.general.lastfile.empty();
}

}  // namespace

ReadingWindowParts MakeBookWindow(IExplorer& explorer, ApplicationState& state) {
    auto window = std::make_unique<TFmBook>(state, explorer);
    IReadingWindow* links = window.get();
    return {std::move(window), links};
}

std::unique_ptr<QWidget> StartWindows(ApplicationState& state,
                                      const ReadingWindowMaker& makeReading) {
    // The screens are known only now; the stored bounds may be from another desktop.
    const QList<QRect> screens = AvailableScreenAreas();
    FitStoredWindows(state.general, screens);
    auto explorer = std::make_unique<TFmMain>(state);
    KeepOnScreen(*explorer, screens);
    if (makeReading) {
        ReadingWindowParts reading = makeReading(*explorer, state);
        KeepOnScreen(*reading.window, screens);
        explorer->SetReadingWindow(reading.links);
        explorer->AdoptReadingWindow(std::move(reading.window));
    }
    if (NamedBookIsMissing(state)) {
        Dialogs().Message("Information", "File " + state.commandLinePath + " not found!",
                          MsgIcon::Warning, MsgButtons::Ok);
    }
    // The options dialog comes third; its creation completes the start-up.
    if (state.settings) {
        new OptionsWindows(*explorer, state);  // a child of the explorer window
    } else {
        explorer->CompleteStartup();
    }
    // The favourites dialog comes fourth, with the menus of both windows.
    if (makeReading) {
        StartCollections(*explorer, state);
    }
    if (!state.readingActive) {
        explorer->show();
    }
    return explorer;
}

}  // namespace vellumar
