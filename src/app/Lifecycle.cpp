/*
 * Loads the application state at start and saves it at the end. Loading resets the appearance,
 * then reads positions, settings, file types, mark file and encoding choices from the program
 * folder. Saving writes the settings and reading positions, and sends a failed positions write to
 * the exit report while one is gathering, else to a message box.
 */
#include "app/Lifecycle.h"

#include <utility>

#include "app/CommandLine.h"
#include "app/ExitDialogs.h"
#include "platform/Dialogs.h"

namespace vellumar {

void LoadApplicationState(ApplicationState& state, const std::string& programDir,
                          std::string_view pathArgument, const std::string& workingDir) {
    state.programDir = programDir;
    Appearance defaults;
    // Swapping with a default-constructed value replaces every appearance field, so nothing from
    // an earlier load survives.
    std::swap(state.appearance, defaults);
    state.readingActive = false;
    state.textPreparationBusy = false;
    state.readingPositions =
        ReadingPositions::Load(programDir + ApplicationState::kReadingPositionsFile);
    state.settings = std::make_unique<SettingsStore>(programDir);
    state.settings->Load(state.general, state.appearance);
    // Must follow `Load`, because the table is built from the filemask and filetypeused values it
    // has just read.
    state.fileTypes.Fill(state.general.filemask, state.general.filetypeused);
    state.markFile = std::make_unique<MarkFile>(programDir + ApplicationState::kMarkFile);
    state.encodingChoices =
        std::make_unique<BookEncodingChoices>(programDir + BookEncodingChoices::kFileName);
    state.commandLinePath = pathArgument.empty() ? "" : AbsolutePath(pathArgument, workingDir);
    ApplyPathArgument(pathArgument, workingDir, state.general);
}

bool SaveApplicationState(ApplicationState& state) {
    bool saved = true;
    // The table goes back into its two strings before the settings are saved, because `Save`
    // writes them from `general`.
    state.general.filemask = state.fileTypes.StoredMask();
    state.general.filetypeused = state.fileTypes.StoredUsed();
    if (state.settings) {
        saved = state.settings->Save(state.general, state.appearance);
        state.settings.reset();
    }
    state.markFile.reset();
    std::string positionsFile = state.programDir + ApplicationState::kReadingPositionsFile;
    if (const std::string error = state.readingPositions.Save(positionsFile); !error.empty()) {
        if (ExitDialogs* exit = ExitDialogs::Active(); exit != nullptr && exit->Gathering()) {
            exit->AddFailedWrite(positionsFile, error);
        } else {
            Dialogs().Message("Error", "Unable to write to " + positionsFile, MsgIcon::Error,
                              MsgButtons::Ok);
        }
        saved = false;
    }
    return saved;
}

}  // namespace vellumar
