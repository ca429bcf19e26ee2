#pragma once

#include <QMainWindow>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "explorer/LoadDispatcher.h"
#include "explorer/LoadTimer.h"
#include "windows/CommandTable.h"
#include "windows/WindowLinks.h"

class QComboBox;
class QDialog;
class QMenu;
class QSplitter;
class QToolBar;

namespace vellumar {

struct ApplicationState;
struct FileEntry;
struct MenuNode;
class CommandActions;
class PathBox;
class TrayIcon;

/// The explorer window, the program's main window: a file list of folders, archives and the
/// drives, a small live preview of the selected file, and the way every book reaches either book
/// view (`OpenPath`, `LoadBook`, `SaveBookState`, `ApplyAppearance`). Closing it ends the run;
/// every way of ending the run comes through its close.
class TFmMain : public QMainWindow, public IExplorer {
    Q_OBJECT
public:
    /// Opens a web address, a mail address or a local file with the desktop's handler; tests
    /// record instead.
    using UrlOpener = std::function<bool(const QUrl&)>;
    /// Shows a modal dialog; tests look at it instead of waiting.
    using DialogRunner = std::function<void(QDialog&)>;

    /// The window as its creation leaves it: geometry and bars from the settings, the list in
    /// `lastdir` (the data folder when empty), the preview empty and not laid out yet.
    explicit TFmMain(ApplicationState& app, QWidget* parent = nullptr);
    /// Waits for a running text preparation, then trims the mark file to its last books.
    ~TFmMain() override;

    /// The reading window, created after this one; commands that need it do nothing before.
    void SetReadingWindow(IReadingWindow* reading) { reading_ = reading; }
    /// Takes the reading window over; it is destroyed before this window, as the shut-down
    /// order wants.
    void AdoptReadingWindow(std::unique_ptr<QWidget> window) { ownedReading_ = std::move(window); }
    IReadingWindow* ReadingWindow() const { return reading_; }

    /// The start-up's last step once both windows exist: the scheme applied to both books, their
    /// layout switched on, and `lastfile` either selected and previewed or opened for reading.
    /// Runs once; later calls do nothing.
    void CompleteStartup();

    /// Lets a part built later take over a command that is disabled until then.
    void RegisterCommand(int tag, std::function<void()> run);

    // IExplorer
    void ExecuteCommand(int tag) override;
    void RefreshCommandStates() override;
    bool OpenPath(const std::string& path, bool silent) override;
    bool LoadBook(TVMBook& book, bool preview, bool reread) override;
    void SaveBookState() override;
    void ShowFileStatus(StatusPanels& panels) override;
    void ShowExplorer() override;
    void MinimizeApplication() override;
    void CloseProgram() override;
    TLsFileListView25& FileList() override { return *list_; }
    std::string CurrentFile() const override { return currentFile_; }
    SessionFlags& Flags() override { return flags_; }
    std::optional<std::int64_t> FinishLoadTimer() override { return loadTimer_.Finish(); }
    /// A forwarded command runs once the part that owns it has registered it.
    bool IsCommandAvailable(int tag) const override { return registered_.contains(tag); }

    /// Copies the current scheme into `book`; the reading book also gets its header, page
    /// count and speed-reading settings.
    void ApplyAppearance(TVMBook& book);
    /// Opens the selected file in the reading window (Enter, "Read Mode", a double click on the
    /// preview); false when it is not a readable file or its load failed.
    bool OpenForReading();

    CommandTable& Commands() { return table_; }
    TVMBook& Preview() { return *vmBook1_; }
    StatusPanels& Status() { return *status_; }
    PathBox& PathCombo() { return *cbPath_; }
    TrayIcon& Tray() { return *tray_; }
    bool ClosedForGood() const { return closed_; }

    void SetUrlOpener(UrlOpener opener) { openUrl_ = std::move(opener); }
    void SetDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }
    /// The folder chooser of "Open Dir"; returns an empty text when cancelled.
    void SetFolderChooser(std::function<QString()> choose) { chooseFolder_ = std::move(choose); }

    /// The entry of the list that is selected and current, or null.
    const FileEntry* SelectedEntry() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // UnMain.cpp: creation and events
    void BuildLayout();
    void ApplyStartSettings();
    void ConnectList();
    void OnSelectItem();
    /// Empties the preview and the title it gave the window.
    void ClearPreview();
    void OnPathChange();
    void StoreCloseSettings();
    void RestoreFromTray();
    /// Shows the window hidden or minimised before, maximised when it was.
    void ShowAsLeft();

    // MainKeyEvents.cpp: every key and wheel turn of the window, before the focused control
    bool HandleKey(QKeyEvent& event, bool inTextField);

    // MainMenus.cpp: menus and tool bars from the command table
    void BuildMenus();
    void AddMenuNodes(QMenu& menu, const std::vector<MenuNode>& nodes);
    void BuildToolBars();

    // MainCommands.cpp handlers
    bool RunRegistered(int tag);
    void SetViewStyle(int tag);
    void TogglePreview();
    void PlacePreview(bool right);
    void SelectAll();
    void ChooseFolder();
    void OpenHelpPage(const char* page);
    void OpenProgramFile(const char* name);
    void ShowAbout();

    // BookLoading.cpp
    void TrimMarkFile();
    bool SelectPath(const std::string& path);

    ApplicationState& app_;
    IReadingWindow* reading_ = nullptr;
    std::unique_ptr<QWidget> ownedReading_;
    SessionFlags flags_;
    CommandTable table_;
    CommandActions* actions_ = nullptr;
    std::map<int, std::function<void()>> registered_;

    QToolBar* toolBar2_ = nullptr;
    QToolBar* toolBar3_ = nullptr;
    PathBox* cbPath_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QWidget* panel1_ = nullptr;
    QWidget* panel2_ = nullptr;
    TVMBook* vmBook1_ = nullptr;
    TLsFileListView25* list_ = nullptr;
    StatusPanels* status_ = nullptr;
    TrayIcon* tray_ = nullptr;
    QMenu* viewMenu_ = nullptr;

    LoadDispatcher dispatcher_;
    LoadTimer loadTimer_;
    std::string currentFile_;
    /// The window's caption at creation, kept as the application title text.
    QString appTitle_;
    bool backUpEnabled_ = false;
    bool startupCompleted_ = false;
    bool closed_ = false;

    UrlOpener openUrl_;
    DialogRunner runDialog_;
    std::function<QString()> chooseFolder_;
};

}  // namespace vellumar
