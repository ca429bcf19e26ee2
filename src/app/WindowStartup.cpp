#include "app/WindowStartup.h"

#include <QFile>

#include "platform/qt/PathText.h"
#include "reader/FirstWindow.h"

namespace vellumar {

std::string FirstBookPath(const ApplicationState& state) {
    if (!state.general.mainexit && !state.general.lastfile.empty()) {
        return state.general.lastfile;
    }
    return {};
}

namespace {

bool NamedBookIsMissing(const ApplicationState& state) {
    // The command line sets `lastfile` only to a file that exists, and clears `mainexit` only
    // for a path that names a file.
    return !state.commandLinePath.empty() && !state.general.mainexit &&
           state.general.lastfile.empty();
}

}  // namespace

std::unique_ptr<QWidget> StartWindows(ApplicationState& state) {
    // What the options dialog does when it is created: a file without schemes gets the
    // current one as its first.
    state.settings->SaveFirstScheme(state.appearance);
    std::string path = FirstBookPath(state);
    if (path.empty() && NamedBookIsMissing(state)) {
        // Opened anyway so that the reader is told, as a missing last book is.
        path = state.commandLinePath;
    }
    std::unique_ptr<QWidget> window(OpenFirstWindow(PathText(path)));
    if (!window && !path.empty()) {
        // The last book cannot be read any more (the reason has been shown): start as if the
        // last run had ended browsing, so that the next start does not fail the same way.
        state.general.mainexit = true;
        window.reset(OpenFirstWindow(QString()));
    }
    return window;
}

}  // namespace vellumar
