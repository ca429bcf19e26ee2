#include "app/WindowStartup.h"

#include <QFile>

#include "reader/FirstWindow.h"

namespace vellumar {

std::string FirstBookPath(const ApplicationState& state) {
    if (!state.general.mainexit && !state.general.lastfile.empty()) {
        return state.general.lastfile;
    }
    return state.commandLinePath;
}

std::unique_ptr<QWidget> StartWindows(ApplicationState& state) {
    // What the options dialog does when it is created: a file without schemes gets the
    // current one as its first.
    state.settings->SaveFirstScheme(state.appearance);
    return std::unique_ptr<QWidget>(
        OpenFirstWindow(QFile::decodeName(FirstBookPath(state).c_str())));
}

}  // namespace vellumar
