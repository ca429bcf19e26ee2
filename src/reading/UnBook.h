#pragma once

#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "book/BookText.h"
#include "platform/BookEncoding.h"
#include "reading/BookKeyMap.h"
#include "reading/BookSource.h"
#include "reading/RecentFiles.h"
#include "reading/RecentNames.h"
#include "windows/CommandTable.h"
#include "windows/WindowLinks.h"

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QToolBar;
class QVBoxLayout;

namespace vellumar {

struct ApplicationState;
class CommandActions;
class ContentsPanel;
class PhraseJob;
class QtUiDispatcher;
class ReadingContents;
class FindDialog;
class IBookDialogs;
class TFmEditSel;
class TFmGoPage;
class TextPreparation;
struct MenuSpec;

/// The reading window: the book `VMBook2` full size with the reading commands around it. It
/// hides while the explorer is in use; commands it does not run itself go to the explorer.
///
/// Every command is a tag of its command table; `MenuItemClick` runs one, and the menus, the
/// tool bar, the pop-ups and the keys all end there.
class TFmBook final : public QWidget, public IReadingWindow {
    Q_OBJECT
public:
    /// Created hidden, as the start-up creates it: bars, recent files, bounds and full screen
    /// from the settings of `state`. `dialogs` (not owned) default to the real ones.
    TFmBook(ApplicationState& state, IExplorer& explorer, IBookDialogs* dialogs = nullptr,
            QWidget* parent = nullptr);
    ~TFmBook() override;

    // IReadingWindow
    QWidget* Widget() override { return this; }
    TVMBook& Book() override { return *book_; }
    StatusPanels& Status() override { return *status_; }
    bool QuerySaveModified() override;
    void AddRecentFile(const std::string& path) override;
    bool SaveRecentFiles(SettingsStore& settings) override;
    void ShowForReading() override;
    void HideWindow() override;
    void SetCaption(const std::string& caption) override;
    void BeginLoadGauge() override;
    void StoreWindowState(GeneralSettings& general) override;
    void RefreshOwnCommandStates() override;
    bool PrepareTextAgain() override;
    void ReloadRecentFiles(const SettingsStore& settings) override;

    /// Runs the command `tag`; tags of other windows go to the explorer.
    void MenuItemClick(int tag);
    /// Runs recent-file entry `index` (command 29).
    void OpenRecentFile(std::size_t index);
    /// What a key does in this window; true when the window took it.
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers);
    /// Searches again for the find dialog's text from after the last hit (F3).
    void FindNext();

    void SetFullScreen(bool on);
    bool FullScreen() const { return fullScreen_; }
    /// The bounds the window returns to when it leaves full screen or is restored.
    QRect NormalBounds() const { return normalBounds_; }
    /// Full screen only: the mouse at window height `y` reveals or hides the bars.
    void TrackBarsAt(int y);

    CommandTable& Commands() { return commands_; }
    const RecentFiles& Recent() const { return recent_; }
    /// Where the shown text came from, for saving.
    BookSource Source() const;
    /// The first search of the find dialog starts at the visible screen.
    bool FirstSearch() const { return firstSearch_; }
    FindDialog* Finder() { return findDialog_; }
    TFmGoPage* GoPageDialog() { return goPage_; }
    TFmEditSel* EditDialog() { return editSel_; }
    QWidget* ControlBar() { return controlBar_; }
    QToolBar* ToolBar() { return toolBar_; }
    QMenuBar* MenuBar() { return menuBar_; }
    QMenu* PlainPopup() { return popupPlain_; }
    QMenu* SelectionPopup() { return popupSelection_; }
    /// The pop-up the book's context request opens now.
    QMenu* CurrentPopup();
    ContentsPanel* Contents() { return contentsPanel_; }
    ReadingContents* ContentsLink() { return contents_; }
    /// A conversion by phrases is under way or shown.
    bool PhraseRunning() const;
    bool PhraseViewShown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Building (BookMenus.cpp).
    void BuildMenus();
    void FillMenu(QMenu& menu, const std::vector<MenuSpec>& items);
    void BuildRecentActions(QMenu& reopen);
    void BuildToolBar();
    void SyncRecentActions();

    // Commands of the view and the pages (UnBook.cpp).
    void TurnScreens(std::int64_t index, PageMove mode);
    void BrowseMode();
    void ToggleToolBar();
    void ToggleStatusBar();
    void ToggleTwoPages();
    void AddMark(int colour);
    void DeleteMark();
    void OnBookClicked();
    void OnBookDoubleClicked();
    void OnDivPages();
    void ShowPopup();
    /// A menu, a pop-up or the control with the focus has the key, not the window's key map.
    bool KeyBelongsElsewhere(const QWidget& receiver, const QKeyEvent& key) const;
    void PlaceBars();
    void ShowFullScreenNow();
    /// While the window is normal (neither maximized, minimized nor full screen), its bounds
    /// are the ones it returns to and that are stored.
    void RememberNormalBounds();

    // Text preparation again (BookDecoding.cpp).
    void ChooseDecoding(int tag);
    void ChooseCharCode(int tag);
    void ToggleHtml();
    void PrepareAgain(int conversion);
    bool CanPrepareAgain() const;
    /// The shown text is the file's own form: no decoding, conversion or HTML reduction.
    bool ShowsPlainForm() const;
    /// The "Encoding" submenu: a pick is remembered for the book and the book read again in it.
    void ChooseEncoding(int tag);
    /// A book file is shown whose encoding the reader may choose: not the clipboard's text,
    /// not a document a converter turned into text.
    bool EncodingChoiceApplies() const;
    void RefreshEncodingCommands();
    /// The book's encoding in the status bar.
    void ShowEncoding();

    // The book's contents and the conversions by phrases (BookChapters.cpp).
    void BuildContents();
    void ToggleContents();
    void ChoosePhrase(int tag);
    void RefreshChapterCommands();

    // File commands (BookFileCommands.cpp).
    void OpenFile();
    void ViewFile();
    void FileInformation();
    void StepFile(int step);
    void OpenClipboard();
    bool Save();
    bool SaveAs();
    /// Carries the edits into the book's own file at `path`, leaving the rest of it as it is.
    /// Returns an empty string on success, else what went wrong; `reread` is set when the
    /// saved file is to be read again because its text comes out other than the book shows.
    std::string SaveInPlace(const std::string& path, bool& reread);
    /// The book is still being read: its text is not whole yet and must not be written.
    bool StillLoading() const;
    void Refresh();
    void Find();
    void FindFrom(const QString& text, bool fromScreen);
    void Copy();
    void EditText();
    void GotoPage();
    std::string BookPath() const;
    /// A path as people read it: a name that is not UTF-8 is read as the book is.
    std::string PathForPeople(const std::string& path) const;
    int SelectedRow();

    ApplicationState& state_;
    IExplorer& explorer_;
    std::unique_ptr<IBookDialogs> ownDialogs_;
    IBookDialogs& dialogs_;
    std::shared_ptr<TextPreparation> preparation_;

    CommandTable commands_;
    CommandActions* actions_ = nullptr;
    std::array<QAction*, RecentFiles::kMaxEntries> recentActions_{};
    RecentFiles recent_;
    RecentNames recentNames_{CodePage::Running()};

    QVBoxLayout* layout_ = nullptr;
    QWidget* controlBar_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QWidget* panel_ = nullptr;
    TVMBook* book_ = nullptr;
    StatusPanels* status_ = nullptr;
    QMenu* popupPlain_ = nullptr;
    QMenu* popupSelection_ = nullptr;

    FindDialog* findDialog_ = nullptr;
    TFmGoPage* goPage_ = nullptr;
    TFmEditSel* editSel_ = nullptr;

    bool fullScreen_ = false;
    bool maximizedBeforeFullScreen_ = false;
    QRect normalBounds_;
    bool firstSearch_ = true;
    /// While a load's text has not reached the book: the book's resets when the load began.
    /// Divisions that end meanwhile are the previous text's.
    std::optional<std::uint64_t> resetsBeforeLoad_;
    /// Save may write the book back in place: the last accepted edit was made on the plain form
    /// of a text file.
    bool saveAllowed_ = false;
    /// Size and time of the book's file when the first unsaved edit was made: a file changed
    /// since is not saved into.
    std::optional<std::pair<std::uintmax_t, std::filesystem::file_time_type>> fileStamp_;
    /// The release that ends a double click is not a click of its own.
    bool swallowClick_ = false;
    bool minimizing_ = false;
    /// The explorer's close is running.
    bool closing_ = false;
    std::unique_ptr<QtUiDispatcher> ui_;
    ContentsPanel* contentsPanel_ = nullptr;
    ReadingContents* contents_ = nullptr;
    std::unique_ptr<PhraseJob> phraseJob_;
    /// The phrase conversion shown, and the kept text it was made from: a new book's text
    /// ends the view.
    int phraseTag_ = 0;
    std::shared_ptr<const std::string> phraseRaw_;
    /// The form the book was read in while a GB2312/Big5 conversion shows it in the other one.
    std::optional<BookEncoding> formBeforeConversion_;
};

}  // namespace vellumar
