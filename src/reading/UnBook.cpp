/*
 * Builds and drives the reading window: menu and tool bars, a splitter holding the contents panel
 * and the book view, and status panels. Every command, whether from a menu, a tool button or a
 * mapped key, reaches MenuItemClick. MenuItemClick re-evaluates this window's command states, runs
 * its own commands and hands the rest to the explorer. The window also answers the explorer's
 * reading calls: the save prompt, recent files, caption, load gauge and stored bounds. In full
 * screen the bars float over the book and appear when the mouse nears an edge. normalBounds_ keeps
 * the last normal geometry for restoring and saving.
 */
#include "reading/UnBook.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/ApplicationState.h"
#include "app/GeneralSettings.h"
#include "app/SettingsStore.h"
#include "platform/Dialogs.h"
#include "platform/PhraseJob.h"
#include "platform/Utf8.h"
#include "platform/qt/PathText.h"
#include "platform/qt/QtUiDispatcher.h"
#include "reader/PreparedVMBook.h"
#include "reader/VMBook.h"
#include "reading/BookCommands.h"
#include "reading/BookDialogs.h"
#include "reading/FindDialog.h"
#include "reading/FocusKeys.h"
#include "reading/UnEditSel.h"
#include "reading/UnGoPage.h"
#include "reading/WindowBounds.h"
#include "textconv/TextPreparation.h"
#include "windows/CommandActions.h"
#include "windows/ContentsPanel.h"
#include "windows/ReadingContents.h"
#include "windows/StatusPanels.h"

namespace vellumar {
namespace {

constexpr int kMinWidth = 530;
constexpr int kMinHeight = 360;
constexpr int kTotPagesPanel = 6;

// When no dialogs are passed in, a Qt implementation is created and owned through `own`. The
// returned pointer is valid as long as `own` holds it.
IBookDialogs* OrDefault(IBookDialogs* dialogs, std::unique_ptr<IBookDialogs>& own) {
    if (dialogs == nullptr) {
        own = std::make_unique<QtBookDialogs>();
        return own.get();
    }
    return dialogs;
}

}  // namespace

TFmBook::TFmBook(ApplicationState& state, IExplorer& explorer, IBookDialogs* dialogs,
                 QWidget* parent)
    : QWidget(parent, Qt::Window),
      state_(state),
      explorer_(explorer),
      dialogs_(*OrDefault(dialogs, ownDialogs_)),
      preparation_(TextPreparation::Shared()),
      commands_(BookCommandSpecs()) {
    setObjectName(QStringLiteral("FmBook"));
    setWindowTitle(QStringLiteral("Vellumar"));
    setMinimumSize(kMinWidth, kMinHeight);
    // Only a starting size: the stored bounds applied further down replace it.
    resize(661, 483);

    actions_ = new CommandActions(commands_, this);
    // Every action of the command table reports through this one signal, so MenuItemClick is the
    // only entry point for commands.
    connect(actions_, &CommandActions::triggered, this, &TFmBook::MenuItemClick);

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    controlBar_ = new QWidget(this);
    controlBar_->setObjectName(QStringLiteral("ControlBar1"));
    controlBar_->setAutoFillBackground(true);
    auto* barLayout = new QVBoxLayout(controlBar_);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    menuBar_ = new QMenuBar(controlBar_);
    menuBar_->setAccessibleName(QStringLiteral("Vellumar Main Menu"));
    toolBar_ = new QToolBar(controlBar_);
    toolBar_->setObjectName(QStringLiteral("ToolBarSpeedBtn"));
    barLayout->addWidget(menuBar_);
    barLayout->addWidget(toolBar_);

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("Panel1"));
    auto* panelLayout = new QVBoxLayout(panel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, panel_);
    contentsPanel_ = new ContentsPanel(split);
    book_ = new TVMBook(split);
    book_->setObjectName(QStringLiteral("VMBook2"));
    split->addWidget(contentsPanel_);
    split->addWidget(book_);
    // The book takes all extra width and cannot be collapsed. The contents panel starts hidden
    // until it is toggled on.
    split->setStretchFactor(1, 1);
    split->setCollapsible(1, false);
    split->setSizes({200, 800});
    contentsPanel_->hide();
    panelLayout->addWidget(split);
    ApplyVMBook2Design(*book_);

    status_ = new StatusPanels(this);
    status_->setObjectName(QStringLiteral("StatusBar1"));
    status_->setAutoFillBackground(true);
    BuildContents();
    layout_->addWidget(controlBar_);
    layout_->addWidget(panel_, 1);
    layout_->addWidget(status_);

    BuildMenus();
    BuildToolBar();

    book_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(book_, &QWidget::customContextMenuRequested, this, &TFmBook::ShowPopup);
    connect(book_, &TVMBook::clicked, this, &TFmBook::OnBookClicked);
    connect(book_, &TVMBook::doubleClicked, this, &TFmBook::OnBookDoubleClicked);
    connect(book_, &TVMBook::wheelTurned, this,
            [this](int direction) { TurnScreens(direction, PageMove::Relative); });
    connect(book_, &TVMBook::divPages, this, &TFmBook::OnDivPages);
    connect(book_, &TVMBook::changed, this, &TFmBook::ShowEncoding);
    // An application-wide filter, so key presses aimed at any child of this window pass through
    // eventFilter. It is removed again in the destructor.
    qApp->installEventFilter(this);

    // Creation in the order the settings ask for: bars, recent files, bounds, full screen.
    const GeneralSettings& general = state_.general;
    commands_.SetChecked(kCmdToolBar, general.toolbar);
    commands_.SetChecked(kCmdStatusBar, general.statusbar);
    commands_.SetChecked(kCmdTwoPages, true);
    toolBar_->setVisible(general.toolbar);
    status_->setVisible(general.statusbar);
    // Without a settings store the recent list stays empty.
    if (state_.settings) {
        recent_.Load(state_.settings->File());
    }
    // The stored size is raised to at least the minimum (for example, a stored width of 400
    // becomes 530), and the rectangle is kept on an available screen.
    normalBounds_ = KeepOnScreens(
        QRect(general.bookleft, general.booktop, std::max(general.bookwidth, kMinWidth),
              std::max(general.bookheight, kMinHeight)),
        AvailableScreens());
    resize(normalBounds_.size());
    move(normalBounds_.topLeft());
    // Maximized only after the normal bounds are set, so a later restore returns to them.
    if (general.bookwinmax) {
        setWindowState(Qt::WindowMaximized);
    }
    // The explorer may still be under construction: nothing here may call it.
    if (general.bookmax) {
        // Forced false so that SetFullScreen does not return early as a no-op.
        fullScreen_ = false;
        SetFullScreen(true);
    }
    actions_->Sync();
}

TFmBook::~TFmBook() {
    qApp->removeEventFilter(this);
    // The phrase job is released first. The contents object is deleted and division stopped while
    // book_ still exists; QWidget deletes the child widgets only after this body has run.
    phraseJob_.reset();
    delete contents_;  // before the book it watches goes with the child widgets
    book_->Book().StopDivision();
}

// --- the one handler ------------------------------------------------------------------------

void TFmBook::MenuItemClick(int tag) {
    // Registered commands are re-evaluated first, so a menu item or shortcut left enabled by stale
    // state cannot run a command that is disabled now.
    if (commands_.Has(tag)) {
        RefreshOwnCommandStates();
        if (!commands_.Enabled(tag)) {
            return;
        }
    }
    // Commands this window does not own run in the explorer, and its command states are refreshed
    // afterwards.
    if (!IsOwnCommand(tag)) {
        explorer_.ExecuteCommand(tag);
        explorer_.RefreshCommandStates();
        return;
    }
    switch (tag) {
        case kCmdOpenFile:
            OpenFile();
            break;
        case kCmdViewFile:
            ViewFile();
            break;
        case kCmdFileAttr:
            FileInformation();
            break;
        case kCmdPreFile:
            StepFile(-1);
            break;
        case kCmdNextFile:
            StepFile(1);
            break;
        case kCmdOpenClipboard:
            OpenClipboard();
            break;
        case kCmdSave:
            Save();
            break;
        case kCmdSaveAs:
            SaveAs();
            break;
        case kCmdFind:
            Find();
            break;
        case kCmdCopy:
            Copy();
            break;
        case kCmdEdit:
            EditText();
            break;
        case kCmdDeleteMark:
            DeleteMark();
            break;
        case kCmdBrowse:
            BrowseMode();
            break;
        case kCmdToolBar:
            ToggleToolBar();
            break;
        case kCmdStatusBar:
            ToggleStatusBar();
            break;
        case kCmdFullScreen:
            SetFullScreen(!fullScreen_);
            break;
        case kCmdTwoPages:
            ToggleTwoPages();
            break;
        case kCmdHtmlFile:
            ToggleHtml();
            break;
        case kCmdRefresh:
            Refresh();
            break;
        case kCmdFirstPage:
            TurnScreens(1, PageMove::Absolute);
            break;
        case kCmdPrePage:
            TurnScreens(-1, PageMove::Relative);
            break;
        case kCmdNextPage:
            TurnScreens(1, PageMove::Relative);
            break;
        case kCmdLastPage:
            TurnScreens(0, PageMove::FromEnd);
            break;
        case kCmdGotoPage:
            GotoPage();
            break;
        case kCmdSpeedRun:
            book_->SetTimerEnabled(!book_->TimerEnabled());
            break;
        case kCmdSpeedOptions:
            explorer_.ExecuteCommand(tag);  // the options dialog on its speed-reading page
            break;
        case kCmdMarkYellow:
        case kCmdMarkBlue:
        case kCmdMarkRed:
            // The mark colour is the tag's offset from kCmdMarkYellow.
            AddMark(tag - kCmdMarkYellow);
            break;
        case kCmdDecodeNormal:
        case kCmdDecodeMime:
        case kCmdDecodeQp:
        case kCmdDecodeHz:
            phraseTag_ = 0;
            ChooseDecoding(tag);
            break;
        case kCmdCharNormal:
        case kCmdBig5ToGb:
        case kCmdGbToBig5:
            phraseTag_ = 0;
            ChooseCharCode(tag);
            break;
        case kCmdContents:
            ToggleContents();
            break;
        case kCmdEncodingAuto:
            ChooseEncoding(tag);
            break;
        case kCmdPreChapter:
            contents_->PreviousChapter();
            break;
        case kCmdNextChapter:
            contents_->NextChapter();
            break;
        default:
            // Phrase and encoding commands come in ranges; a tag outside every case and range is
            // ignored.
            if (tag >= kCmdPhraseFirst && tag <= kCmdPhraseLast) {
                ChoosePhrase(tag);
            } else if (tag >= kCmdEncodingFirst && tag <= kCmdEncodingLast) {
                ChooseEncoding(tag);
            }
            break;
    }
    // Own commands may change what the explorer's commands allow, so its states are refreshed
    // after each one.
    explorer_.RefreshCommandStates();
}

void TFmBook::RefreshOwnCommandStates() {
    const bool selection = book_->SelVisible();
    const bool modified = explorer_.Flags().textModified;
    const bool clipboard = explorer_.Flags().clipboardBook;
    for (const CommandSpec& spec : commands_.Specs()) {
        // For these commands, whether they are enabled comes from the explorer's availability.
        if (IsUnbuiltCommand(spec.tag)) {
            commands_.SetEnabled(spec.tag, explorer_.IsCommandAvailable(spec.tag));
        }
    }
    // A book still being read is never written: it would be cut off where the reading got to.
    const bool loading = StillLoading();
    // Save needs all of the following: a modified, savable book read from a plain text file whose
    // source is known, with its whole text present and loading finished. Otherwise Save is hidden
    // as well as disabled.
    const bool saveEnabled = modified && saveAllowed_ && Source() == BookSource::TextFile &&
                             book_->SourceKnown() && book_->TextWhole() && !loading;
    commands_.SetEnabled(kCmdSave, saveEnabled);
    commands_.SetVisible(kCmdSave, saveEnabled);
    commands_.SetEnabled(kCmdSaveAs, !loading);
    // Viewing needs a real current file, not a clipboard book and not an archive member.
    commands_.SetEnabled(kCmdViewFile, !clipboard && !explorer_.CurrentFile().empty() &&
                                           Source() != BookSource::ArchiveMember);
    commands_.SetEnabled(kCmdRefresh, !explorer_.CurrentFile().empty());
    // This can only narrow: the command keeps its previous state, except that a clipboard book
    // turns it off.
    commands_.SetEnabled(kCmdNewBookmark, commands_.Enabled(kCmdNewBookmark) && !clipboard);
    // Marking and deleting marks act on the selection, so they need one.
    for (int tag : {kCmdMarkYellow, kCmdMarkBlue, kCmdMarkRed, kCmdDeleteMark}) {
        commands_.SetEnabled(tag, selection);
    }
    commands_.SetChecked(kCmdFullScreen, fullScreen_);
    commands_.SetChecked(kCmdTwoPages, book_->PageShows() == 2);
    commands_.SetCaption(kCmdSpeedRun,
                         book_->TimerEnabled() ? kSpeedStopCaption : kSpeedStartCaption);

    // The preparation menus mirror the shared preparation's flags. They are all disabled together
    // when the text cannot be prepared again.
    const bool canPrepare = CanPrepareAgain();
    const DecodeSwitches switches = preparation_->Switches();
    commands_.SetChecked(kCmdHtmlFile, preparation_->HtmlFlag());
    // "Normal" is checked only when neither conversion flag is set, and likewise for decoding when
    // no decoding switch is on.
    commands_.SetChecked(kCmdCharNormal,
                         !preparation_->ConversionFlagA() && !preparation_->ConversionFlagB());
    commands_.SetChecked(kCmdBig5ToGb, preparation_->ConversionFlagA());
    commands_.SetChecked(kCmdGbToBig5, preparation_->ConversionFlagB());
    commands_.SetChecked(kCmdDecodeNormal,
                         !switches.base64 && !switches.quotedPrintable && !switches.hz);
    commands_.SetChecked(kCmdDecodeMime, switches.base64);
    commands_.SetChecked(kCmdDecodeQp, switches.quotedPrintable);
    commands_.SetChecked(kCmdDecodeHz, switches.hz);
    for (int tag : {kCmdHtmlFile, kCmdDecodeNormal, kCmdDecodeMime, kCmdDecodeQp, kCmdDecodeHz,
                    kCmdCharNormal, kCmdBig5ToGb, kCmdGbToBig5}) {
        commands_.SetEnabled(tag, canPrepare);
    }
    // These are re-synced last, so the actions and the recent menu reflect the states set above.
    RefreshChapterCommands();
    RefreshEncodingCommands();
    ShowEncoding();
    actions_->Sync();
    SyncRecentActions();
}

// --- IReadingWindow -----------------------------------------------------------------------------

bool TFmBook::QuerySaveModified() {
    SessionFlags& flags = explorer_.Flags();
    // Nothing modified: the caller may go on without asking.
    if (!flags.textModified) {
        return true;
    }
    switch (Dialogs().Message("Confirm", "Current file modified, save it?", MsgIcon::Warning,
                              MsgButtons::YesNoCancel)) {
        // Cancel and Ok both stop the caller. No clears the modified flag, so the question is not
        // asked again for the same changes.
        case MsgResult::Cancel:
        case MsgResult::Ok:
            return false;
        case MsgResult::No:
            flags.textModified = false;
            RefreshOwnCommandStates();
            return true;
        case MsgResult::Yes:
            break;
    }
    if (StillLoading()) {
        // Saving now would write only what has been read; the reader stays with the book.
        Dialogs().Message("Information",
                          "The book is still being read. It can be saved once all of it is in.",
                          MsgIcon::Warning, MsgButtons::Ok);
        return false;
    }
    // States are refreshed so that Save's enabled state is current. Saving in place is used when
    // allowed, otherwise Save As.
    RefreshOwnCommandStates();
    if (commands_.Enabled(kCmdSave)) {
        Save();
    } else {
        SaveAs();
    }
    // The result follows whether saving cleared the flag. A Save As that was cancelled or failed
    // leaves it set, and false is returned.
    return !flags.textModified;
}

void TFmBook::AddRecentFile(const std::string& path) {
    // Only the open book has a known encoding to remember for reading its name later.
    if (path == BookPath()) {
        recentNames_.Remember(path, book_->GetBookEncoding());
    }
    recent_.Add(path);
    SyncRecentActions();
}

void TFmBook::ReloadRecentFiles(const SettingsStore& settings) {
    recent_.Load(settings.File());
    SyncRecentActions();
}

bool TFmBook::SaveRecentFiles(SettingsStore& settings) {
    if (recent_.Save(settings.File())) {
        return true;
    }
    // A failed write is reported here and also returned to the caller.
    Dialogs().Message("Vellumar", "Write mru ini fail", MsgIcon::None, MsgButtons::Ok);
    return false;
}

void TFmBook::ShowForReading() {
    // A window in full screen is shown through ShowFullScreenNow, so it takes the screen's bounds
    // and its bars are placed.
    if (fullScreen_) {
        ShowFullScreenNow();
    } else {
        show();
    }
    raise();
    activateWindow();
}

void TFmBook::HideWindow() {
    hide();
}

// The explorer hands over its own window text, in which a name that is not UTF-8 keeps its
// bytes (PathText's form); they are read as the book is.
void TFmBook::SetCaption(const std::string& caption) {
    const Utf8Check check = CheckUtf8(caption);
    // A caption in valid UTF-8 is turned back into the path's bytes. Any other caption is taken as
    // bytes already. Either way, PathForPeople renders the result.
    const std::string bytes =
        check.valid && check.cutAtEnd == 0 ? PathBytes(QString::fromStdString(caption)) : caption;
    setWindowTitle(QString::fromStdString(PathForPeople(bytes)));
}

void TFmBook::BeginLoadGauge() {
    formBeforeConversion_.reset();  // a book is read afresh in the form found for it
    status_->SetGauge(true);
    status_->SetText(kTotPagesPanel, QString());
    // The book's reset count at the start of the load lets OnDivPages ignore divisions that belong
    // to the text shown before.
    resetsBeforeLoad_ = book_->Book().Resets();
}

void TFmBook::StoreWindowState(GeneralSettings& general) {
    general.bookmax = fullScreen_;
    // In full screen the maximized state from before full screen is stored, because that is the
    // state to return to.
    general.bookwinmax = fullScreen_ ? maximizedBeforeFullScreen_ : isMaximized();
    // Normal bounds are stored when full screen or maximized; otherwise the current position and
    // size are stored.
    QRect bounds = normalBounds_;
    if (!fullScreen_ && !isMaximized()) {
        bounds = QRect(pos(), size());
    }
    general.bookleft = bounds.left();
    general.booktop = bounds.top();
    general.bookwidth = bounds.width();
    general.bookheight = bounds.height();
}

// --- full screen --------------------------------------------------------------------------------

void TFmBook::SetFullScreen(bool on) {
    // Asking for the current state does nothing.
    if (on == fullScreen_) {
        return;
    }
    fullScreen_ = on;
    if (on) {
        // The normal bounds are taken only from a window in the normal state; maximized or
        // minimized geometry would be wrong to restore to.
        maximizedBeforeFullScreen_ = isMaximized();
        if (!isMaximized() && !isMinimized()) {
            normalBounds_ = QRect(pos(), size());
        }
        // The bars leave the layout so the book fills the window; PlaceBars positions them over
        // it.
        layout_->removeWidget(controlBar_);
        layout_->removeWidget(status_);
        controlBar_->hide();
        status_->hide();
        // A hidden window only gets the state, which applies when it is next shown.
        if (isVisible()) {
            ShowFullScreenNow();
        } else {
            setWindowState(Qt::WindowFullScreen);
        }
    } else {
        // Back to the normal bounds first and only then maximized again, so that a later
        // restore returns to them: resizing a maximized window would end its maximized state.
        // The way back passes through other bounds, which the normal state would remember.
        const QRect back = KeepOnScreens(normalBounds_, AvailableScreens());
        if (isVisible()) {
            showNormal();
        } else {
            setWindowState(Qt::WindowNoState);
        }
        resize(back.size());
        move(back.topLeft());
        normalBounds_ = back;
        if (maximizedBeforeFullScreen_) {
            isVisible() ? showMaximized() : setWindowState(Qt::WindowMaximized);
        }
        // The bars return to the layout at the top and bottom. The status bar reappears only if
        // its command is checked.
        layout_->insertWidget(0, controlBar_);
        layout_->addWidget(status_);
        controlBar_->show();
        status_->setVisible(commands_.Checked(kCmdStatusBar));
    }
    commands_.SetChecked(kCmdFullScreen, on);
    actions_->Sync();
    update();
}

// Without a window manager that honours the full-screen state the window would keep its size,
// so it is given the screen's bounds as well.
void TFmBook::ShowFullScreenNow() {
    showFullScreen();
    if (const QScreen* current = screen(); current != nullptr) {
        setGeometry(current->geometry());
    }
    // The bars are placed against the new geometry even while hidden, so showing them later needs
    // no layout.
    PlaceBars();
}

void TFmBook::TrackBarsAt(int y) {
    if (!fullScreen_) {
        return;
    }
    PlaceBars();
    // The top bar shows when y is within its height and hides once y is beyond it. With a bar 50
    // high, y=10 shows it, y=60 hides it, and y=50 changes nothing.
    const int barHeight = controlBar_->sizeHint().height();
    if (y < barHeight && controlBar_->isHidden()) {
        controlBar_->show();
        controlBar_->raise();
    } else if (y > barHeight && controlBar_->isVisible()) {
        controlBar_->hide();
    }
    const int statusTop = height() - status_->sizeHint().height();
    // The status bar is offered only when its command is checked, and the same band rule applies
    // at the bottom edge.
    if (y > statusTop && status_->isHidden() && commands_.Checked(kCmdStatusBar)) {
        status_->show();
        status_->raise();
    } else if (y < statusTop && status_->isVisible()) {
        status_->hide();
    }
}

// In full screen the bars float over the book instead of taking room from it, so showing them
// never divides the book again.
void TFmBook::PlaceBars() {
    controlBar_->setGeometry(0, 0, width(), controlBar_->sizeHint().height());
    const int statusHeight = status_->sizeHint().height();
    status_->setGeometry(0, height() - statusHeight, width(), statusHeight);
}

// --- events -------------------------------------------------------------------------------------

bool TFmBook::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // Only key presses for widgets of this window, and not claimed by a popup or the focused
        // control, go to the key map. A handled key is consumed.
        if (widget != nullptr && widget->window() == this && !KeyBelongsElsewhere(*widget, *key) &&
            HandleKey(key->key(), key->modifiers())) {
            return true;
        }
    } else if (watched == book_ && event->type() == QEvent::MouseMove && fullScreen_) {
        auto* move = static_cast<QMouseEvent*>(event);
        TrackBarsAt(book_->mapTo(this, move->position().toPoint()).y());
    }
    return QWidget::eventFilter(watched, event);
}

// An open menu sends the arrows it does not use to the menu bar, which walks to the next menu
// with them; the key map must not take them there, nor from a control that moves with them. A
// key a control passed on travels up through its parents: the map had its turn when the key
// reached the control, which may have moved the focus meanwhile.
bool TFmBook::KeyBelongsElsewhere(const QWidget& receiver, const QKeyEvent& key) const {
    // Any open popup, such as a menu, keeps every key for itself.
    if (QApplication::activePopupWidget() != nullptr) {
        return true;
    }
    const QWidget* focus = focusWidget();
    // Only the delivery to the focus widget (or to this window when nothing has focus) is
    // considered. Copies passed up to parents are skipped.
    if (&receiver != (focus != nullptr ? focus : this)) {
        return true;
    }
    return FocusKeepsKey(focus, key.key(), key.modifiers());
}

bool TFmBook::HandleKey(int key, Qt::KeyboardModifiers modifiers) {
    const BookKey action = MapBookKey(key, modifiers);
    // Alt combinations are left to the menu bar's mnemonics, whatever the map says.
    if (modifiers.testFlag(Qt::AltModifier)) {
        return false;
    }
    explorer_.Flags().dialogShown = false;
    switch (action.kind) {
        case BookKey::Kind::None:
            return false;
        case BookKey::Kind::Command:
            MenuItemClick(action.tag);
            return true;
        case BookKey::Kind::NextScreen:
            TurnScreens(1, PageMove::Relative);
            return true;
        case BookKey::Kind::PreviousScreen:
            TurnScreens(-1, PageMove::Relative);
            return true;
        case BookKey::Kind::FirstScreen:
            TurnScreens(1, PageMove::Absolute);
            return true;
        case BookKey::Kind::LastScreen:
            TurnScreens(0, PageMove::FromEnd);
            return true;
        case BookKey::Kind::Minimize:
            explorer_.MinimizeApplication();
            return true;
        case BookKey::Kind::FindNext:
            FindNext();
            return true;
    }
    return false;
}

void TFmBook::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The reading flag is set on every show, and the command states are refreshed for the window
    // now visible.
    state_.readingActive = true;
    if (fullScreen_) {
        PlaceBars();
    }
    RefreshOwnCommandStates();
}

void TFmBook::closeEvent(QCloseEvent* event) {
    // The program ends through the explorer's one close, which saves everything in order and
    // may close this window on its way.
    if (closing_) {
        event->accept();
        return;
    }
    // The close is refused here and handed to the explorer. closing_ lets the close the explorer
    // performs on its way pass the check above.
    event->ignore();
    if (QuerySaveModified()) {
        closing_ = true;
        explorer_.CloseProgram();
        closing_ = false;
    }
}

void TFmBook::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && !minimizing_) {
        // minimizing_ prevents re-entry when minimizing the application minimizes this window
        // again.
        minimizing_ = true;
        explorer_.MinimizeApplication();
        minimizing_ = false;
    }
}

void TFmBook::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    RememberNormalBounds();
}

void TFmBook::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    RememberNormalBounds();
}

// Qt's own normal geometry is the client area's once the window has been shown, but the
// position given to `move` before: kept here instead, it stays one thing and never creeps.
void TFmBook::RememberNormalBounds() {
    if (isVisible() && !fullScreen_ && windowState() == Qt::WindowNoState) {
        normalBounds_ = QRect(pos(), size());
    }
}

// --- view and page commands ---------------------------------------------------------------------

void TFmBook::TurnScreens(std::int64_t index, PageMove mode) {
    // Every page move goes through here: clicks, wheel, keys and menu commands.
    book_->TurnPage(index, mode);
}

void TFmBook::BrowseMode() {
    if (!QuerySaveModified()) {
        return;
    }
    // Book state is saved before the window is hidden and the explorer takes over.
    explorer_.SaveBookState();
    state_.readingActive = false;
    explorer_.ShowExplorer();
    hide();
}

void TFmBook::ToggleToolBar() {
    const bool on = !commands_.Checked(kCmdToolBar);
    commands_.SetChecked(kCmdToolBar, on);
    toolBar_->setVisible(on);
}

void TFmBook::ToggleStatusBar() {
    const bool on = !commands_.Checked(kCmdStatusBar);
    commands_.SetChecked(kCmdStatusBar, on);
    // In full screen, turning the status bar on only checks the command; TrackBarsAt shows the bar
    // when the pointer reaches the bottom.
    if (!fullScreen_ || !on) {
        status_->setVisible(on);
    }
}

void TFmBook::ToggleTwoPages() {
    const bool two = book_->PageShows() != 2;
    book_->SetPageShows(two ? 2 : 1);
    commands_.SetChecked(kCmdTwoPages, two);
    // The tool button shows what the book shows now.
    actions_->Action(kCmdTwoPages)
        ->setIcon(style()->standardIcon(two ? QStyle::SP_FileDialogListView
                                            : QStyle::SP_FileDialogDetailedView));
}

void TFmBook::AddMark(int colour) {
    // After marking, the selection is hidden and the page laid out again, so the mark is drawn in
    // place of the selection.
    book_->Book().AddMark(colour, "penmark");
    book_->SetSelVisible(false);
    book_->Book().LayoutPage();
    book_->Redraw();
}

void TFmBook::DeleteMark() {
    book_->Book().DeleteMarks();
    book_->SetSelVisible(false);
    book_->Book().LayoutPage();
    book_->Redraw();
}

void TFmBook::OnBookClicked() {
    // A double click sets this flag, so the next single click is dropped once instead of turning a
    // page.
    if (swallowClick_) {
        swallowClick_ = false;
        return;
    }
    book_->setFocus();
    // The click zone decides the turn; a zone giving 0 turns no page.
    const int turn = TurnForClick(book_->Zone());
    if (turn != 0) {
        TurnScreens(turn, PageMove::Relative);
    }
}

void TFmBook::OnBookDoubleClicked() {
    swallowClick_ = true;
    // A double click in a zone that turns no page leaves reading for browse mode.
    if (TurnForClick(book_->Zone()) == 0) {
        BrowseMode();
    }
}

void TFmBook::OnDivPages() {
    const TBookText& text = book_->Book();
    book_->Redraw();
    // A division of the text shown before the load, one that was stopped (a new one follows)
    // or one that ran ahead of the loading counts no pages of this book: the gauge stays until
    // a division of the whole of it.
    if (resetsBeforeLoad_ == text.Resets()) {
        return;
    }
    // Once a division of this load arrives, the marker is cleared, so later divisions such as
    // relayouts update the count as well.
    resetsBeforeLoad_.reset();
    if (!text.DivisionComplete()) {
        return;
    }
    // Total pages are the division's page count times the pages shown at once. For example, 120
    // divisions × 2 = 240.
    status_->SetText(kTotPagesPanel,
                     QStringLiteral("Tot Pages:%1").arg(text.PageCount() * book_->PageShows()));
    status_->SetGauge(false);
    // The load time appears only when the explorer was timing the load.
    if (const std::optional<std::int64_t> elapsed = explorer_.FinishLoadTimer()) {
        status_->SetText(StatusPanels::kGauge, QStringLiteral("%1 MS").arg(*elapsed));
    }
}

QMenu* TFmBook::CurrentPopup() {
    // The popup with selection commands is used while a selection is visible.
    return book_->SelVisible() ? popupSelection_ : popupPlain_;
}

void TFmBook::ShowPopup() {
    // States are refreshed first, so the popup's items are current when it opens.
    explorer_.RefreshCommandStates();
    CurrentPopup()->popup(QCursor::pos());
}

}  // namespace vellumar
