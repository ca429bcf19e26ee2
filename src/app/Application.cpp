#include "app/Application.h"

#include <langinfo.h>

#include <QApplication>
#include <QSessionManager>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/CommandLine.h"
#include "app/ExitDialogs.h"
#include "app/GracefulClose.h"
#include "app/Instances.h"
#include "app/Lifecycle.h"
#include "app/SignalPipe.h"
#include "app/StartupTrace.h"
#include "options/InstallMode.h"
#include "platform/CodePage.h"
#include "platform/DataDir.h"
#include "platform/qt/QtDialogs.h"

namespace vellumar {
namespace {

/// Archive member names come back empty under a non-UTF-8 character type.
void EnsureUtf8Codeset() {
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
}

std::string WorkingDir() {
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

int RunNormal(QApplication& app, std::string_view pathArgument, const WindowStarter& startWindows) {
    ApplicationState& state = App();
    LoadApplicationState(state, ChooseDataDir(DataDirSourcesFromEnvironment()), pathArgument,
                         WorkingDir());

    int exitCode = 1;
    {
        // Only the main window's close ends the run: not a hidden window, the tray, nor the
        // last message box closing.
        QApplication::setQuitOnLastWindowClosed(false);
        ExitDialogs dialogs;
        GracefulClose close(state.programDir, dialogs);
        // The signals are caught before the instance can be found, so that nobody who found
        // it can end it without the saving. Listening starts before the windows, so that a run
        // still busy starting (a message box open) is found too, and goes on until the state is
        // saved, so that a closing run is waited for.
        SignalPipe signalPipe([&close](int) { close.RequestBySignal(); });
        InstanceListener listener([&close] { close.Request(); });
        QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                         [&close](QSessionManager& manager) {
                             if (!close.Request()) {
                                 manager.cancel();
                             }
                         });
        StartupTrace trace;
        std::unique_ptr<QWidget> mainWindow = startWindows(state);
        if (mainWindow) {
            trace.Watch(*mainWindow);
            dialogs.Watch(*mainWindow);
        }
        const bool requestedWhileStarting = close.Requested();
        close.SetWindow(mainWindow.get());
        if (mainWindow && !requestedWhileStarting) {
            exitCode = app.exec();
        } else if (mainWindow) {
            // Asked to close while starting: close as the user would, without waiting.
            mainWindow->close();
            exitCode = 0;
        }
        dialogs.BeginGathering();
        mainWindow.reset();
        const bool saved = SaveApplicationState(state);
        // The user has been told, once; the exit code tells scripts.
        if ((!dialogs.FinishGathering() || !saved) && exitCode == 0) {
            exitCode = 1;
        }
    }
    return exitCode;
}

}  // namespace

int RunApplication(int argc, char** argv, const WindowStarter& startWindows) {
    QApplication app(argc, argv);
    EnsureUtf8Codeset();
    CodePage::SetRunning(CodePageFromEnvironment());
    // Message boxes need a screen; a headless run (tests, scripts) answers them silently, so
    // that no run ever waits on a box nobody can see.
    QtDialogs dialogs;
    const bool headless = QGuiApplication::platformName() == QLatin1String("offscreen");
    if (!headless) {
        SetDialogs(&dialogs);
    }

    std::string_view firstArgument = argc > 1 ? argv[1] : "";
    RunMode mode = ModeOf(firstArgument);
    // Another name in close-instances mode than the running instances', so that such a run
    // never takes itself for one of them.
    QApplication::setApplicationName(mode == RunMode::CloseInstances ? "VellumarInit" : "Vellumar");
    int exitCode = 0;
    switch (mode) {
        case RunMode::CloseInstances:
            exitCode = CloseRunningInstances() == CloseOutcome::AllClosed ? 0 : 1;
            break;
        case RunMode::Install:
            // Nothing of the program's state is loaded or saved here. Headless, the dialog is
            // dismissed as a message box would be.
            exitCode = RunInstallMode(headless ? DialogRunner([](QDialog&) {}) : ExecDialog);
            break;
        case RunMode::Normal:
            exitCode = RunNormal(app, firstArgument, startWindows);
            break;
    }
    SetDialogs(nullptr);
    return exitCode;
}

}  // namespace vellumar
