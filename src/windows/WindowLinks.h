#pragma once

#include <cstdint>
#include <optional>
#include <string>

class QWidget;

namespace vellumar {

class TVMBook;
class TLsFileListView25;
class StatusPanels;
struct GeneralSettings;
class SettingsStore;

/// The flags both top windows share during a run.
struct SessionFlags {
    /// The text shown in the reading window was edited and not saved.
    bool textModified = false;
    /// A command just showed a modal dialog; the next key clears it.
    bool dialogShown = false;
    /// The reading book shows the clipboard's text, which has no file: its position and marks
    /// are never stored and it never becomes a recent file.
    bool clipboardBook = false;
};

/// What the reading window asks of the explorer window (the main window). The explorer
/// implements it; the reading window holds it as a reference and never includes the explorer.
class IExplorer {
public:
    virtual ~IExplorer() = default;
    /// Runs a command tag the reading window does not handle itself.
    virtual void ExecuteCommand(int tag) = 0;
    /// Enables and checks the commands of both windows; run before a menu shows and after
    /// every command.
    virtual void RefreshCommandStates() = 0;
    virtual bool OpenPath(const std::string& path, bool silent) = 0;
    virtual bool LoadBook(TVMBook& book, bool preview, bool reread) = 0;
    /// Remembers the reading position and marks of the book open for reading.
    virtual void SaveBookState() = 0;
    /// Fills panels 1 to 4 of `panels` for the selected item of the file list.
    virtual void ShowFileStatus(StatusPanels& panels) = 0;
    /// Browse mode's last step: the explorer is shown, reading is no longer active.
    virtual void ShowExplorer() = 0;
    /// Minimises the application (to the tray when that is switched on).
    virtual void MinimizeApplication() = 0;
    /// Ends the program through the one graceful close.
    virtual void CloseProgram() = 0;
    virtual TLsFileListView25& FileList() = 0;
    /// The full path of the current file (the list's selected file).
    virtual std::string CurrentFile() const = 0;
    virtual SessionFlags& Flags() = 0;
    /// The milliseconds since the last `LoadBook` began, once: the reading book's division end
    /// shows them; nullopt when no load is pending.
    virtual std::optional<std::int64_t> FinishLoadTimer() { return std::nullopt; }
    /// Whether the part that runs forwarded command `tag` (bookmarks, cards, favourites,
    /// options, ...) is there to run it; until it is, the reading window shows it disabled.
    virtual bool IsCommandAvailable(int /*tag*/) const { return false; }
};

/// What the explorer window asks of the reading window.
class IReadingWindow {
public:
    virtual ~IReadingWindow() = default;
    virtual QWidget* Widget() = 0;
    /// The reading book `VMBook2`.
    virtual TVMBook& Book() = 0;
    virtual StatusPanels& Status() = 0;
    /// Asks about an unsaved edit; false when the reader cancelled.
    virtual bool QuerySaveModified() = 0;
    virtual void AddRecentFile(const std::string& path) = 0;
    /// Writes section "mru"; false (after telling the reader) when that failed.
    virtual bool SaveRecentFiles(SettingsStore& settings) = 0;
    /// Shows the window for reading (sets reading active through its show event).
    virtual void ShowForReading() = 0;
    virtual void HideWindow() = 0;
    /// Sets the window caption: UTF-8, in which a path keeps the bytes of a name that is not
    /// UTF-8 in PathText's form (as the explorer's own window text holds it), or bytes.
    virtual void SetCaption(const std::string& caption) = 0;
    /// Panel 5 becomes the indeterminate gauge and panel 6 is emptied: a load began.
    virtual void BeginLoadGauge() = 0;
    /// `bookwinmax`, `bookmax` and the normal bounds, as the close of the program stores them.
    virtual void StoreWindowState(GeneralSettings& general) = 0;
    /// The reading window's part of the command states (marks, check marks, captions).
    virtual void RefreshOwnCommandStates() = 0;
    /// Prepares the shown text again from the text last loaded, with the preparation switches
    /// in force (the options changed them); false when a preparation is still running.
    virtual bool PrepareTextAgain() { return false; }
    /// Reads the recent-files list again from the settings (the options erased it).
    virtual void ReloadRecentFiles(const SettingsStore& /*settings*/) {}
};

}  // namespace vellumar
