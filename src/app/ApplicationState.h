#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "app/AppearanceScheme.h"
#include "app/GeneralSettings.h"
#include "app/SettingsStore.h"
#include "book/MarkFile.h"
#include "book/ReadingPositions.h"
#include "options/FileTypes.h"
#include "platform/BookEncodingChoices.h"

namespace vellumar {

/// What the whole program shares during a normal run: created by the start-up, released by
/// the shut-down, read and changed by the windows in between.
struct ApplicationState {
    static constexpr const char* kReadingPositionsFile = "bookmarks.dat";
    static constexpr const char* kMarkFile = "vmrtags.dat";

    /// The data directory, ending in "/".
    std::string programDir;
    /// The path given on the command line, made absolute; empty when none was given.
    std::string commandLinePath;
    /// Open from start-up to shut-down.
    std::unique_ptr<SettingsStore> settings;
    /// Section "general" in memory; the file's copy is stale until shut-down.
    GeneralSettings general;
    /// The current scheme with `TextFont` and `TitleFont`.
    Appearance appearance;
    /// The master copy of the file associations during the run, filled from `filemask` and
    /// `filetypeused` at start and turned back into them at shut-down; those two settings keep
    /// their stored form meanwhile.
    FileTypeTable fileTypes;
    /// "vmrtags.dat", one section of mark entries per book; open from start-up to shut-down.
    std::unique_ptr<MarkFile> markFile;
    ReadingPositions readingPositions;
    /// "encodings.dat": the encodings chosen by hand per book; open from start-up to shut-down.
    std::unique_ptr<BookEncodingChoices> encodingChoices;
    /// The reading window is in use.
    bool readingActive = false;
    /// A text preparation is running; owned by the text preparation.
    std::atomic<bool> textPreparationBusy{false};
};

/// The state of this run; valid from the start-up to the end of the shut-down.
ApplicationState& App();

}  // namespace vellumar
