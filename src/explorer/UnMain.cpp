/*
 * Builds the explorer window: a splitter holding the book preview and the file list, a status bar,
 * the path box, menus, tool bars and a tray icon, and then applies the stored settings. Selection
 * changes in the list lead to OnSelectItem, which refreshes the status panels and command states
 * and then loads or clears the preview. Folder changes refresh the path box. Minimising either
 * sends the program to the tray or minimises whichever window is in front, and RestoreFromTray
 * undoes this. A close asks the reading window whether it may go, stores the geometry and view
 * settings in `app_.general`, sets `closed_` and quits the application.
 */
#include "explorer/UnMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>
#include <QWindowStateChangeEvent>

#include "app/ApplicationState.h"
#include "browser/ArchivePath.h"
#include "browser/LsFileListView25.h"
#include "explorer/FileOpsLink.h"
#include "explorer/FileStatus.h"
#include "explorer/MainCommands.h"
#include "explorer/PathBox.h"
#include "explorer/PathText.h"
#include "explorer/StartFolder.h"
#include "explorer/TrayIcon.h"
#include "reader/VMBook.h"
#include "reading/BookSource.h"
#include "textconv/TextPreparation.h"
#include "windows/CommandActions.h"
#include "windows/StatusPanels.h"

namespace vellumar {
namespace {

// The smallest width, in pixels, the file list's panel may be given.
constexpr int kPreviewListWidth = 149;

// Matches the list's drives folder in any letter case: "Drives" upper-cased is "DRIVES".
bool IsDrivesFolder(const QString& folder) {
    return folder.toUpper() == QLatin1String("DRIVES");
}

// The bounds a window has when neither maximised nor minimised, with the corner of its frame, as
// the start places them.
QRect NormalFrameBounds(const QWidget& window) {
    // `pos()` is the corner of the frame, while `geometry()` and `normalGeometry()` give the
    // client area inside it.
    if (!window.isMaximized() && !window.isMinimized()) {
        return QRect(window.pos(), window.size());
    }
    const QRect normal = window.normalGeometry();
    // The frame's thickness at the top left. For example, `geometry()` at (104,130) with `pos()`
    // at (100,100) gives (4,30), so a normal client corner at (54,80) is stored as a frame corner
    // at (50,50).
    const QPoint frameEdges = window.geometry().topLeft() - window.pos();
    return QRect(normal.topLeft() - frameEdges, normal.size());
}

}  // namespace

TFmMain::TFmMain(ApplicationState& app, QWidget* parent)
    : QMainWindow(parent), app_(app), table_(ExplorerCommandSpecs()) {
    setObjectName(QStringLiteral("FmMain"));
    setWindowTitle(QStringLiteral("Vellumar"));
    setMinimumSize(530, 360);
    QFont windowFont(QStringLiteral("Tahoma"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    // These are the defaults; the Set… setters replace them. The folder chooser opens in the
    // list's current folder.
    openUrl_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    runDialog_ = [](QDialog& dialog) { dialog.exec(); };
    chooseFolder_ = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Select Directory"),
                                                 list_->Directory());
    };

    actions_ = new CommandActions(table_, this);
    // Every menu and tool bar action ends up in ExecuteCommand with its command tag.
    connect(actions_, &CommandActions::triggered, this, &TFmMain::ExecuteCommand);
    // Layout comes first, because the later steps use the list, the preview, the status bar and
    // the path box. ApplyStartSettings shows or hides `toolBar2_` and `toolBar3_`, so it runs
    // after BuildToolBars.
    BuildLayout();
    BuildMenus();
    BuildToolBars();
    tray_ =
        new TrayIcon([this] { RestoreFromTray(); }, [this] { ExecuteCommand(tag::kExit); }, this);
    ConnectList();
    ApplyStartSettings();
    new FileOpsLink(*this, app_.programDir);
    // The filter is application-wide, so keys reach eventFilter before the focused control does.
    // It is removed in the destructor so that it no longer calls into a window being destroyed.
    qApp->installEventFilter(this);
}

TFmMain::~TFmMain() {
    qApp->removeEventFilter(this);
    // The pointer is cleared and the owned reading window destroyed before this window's own
    // members go; trimming the mark file comes last.
    reading_ = nullptr;
    ownedReading_.reset();
    TrimMarkFile();
}

void TFmMain::BuildLayout() {
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setChildrenCollapsible(false);
    panel2_ = new QWidget(splitter_);
    auto* previewLayout = new QHBoxLayout(panel2_);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    // The preview goes into the splitter first (index 0) and the list second. The stretch factors
    // give any extra width to the preview while the list keeps its size.
    vmBook1_ = new TVMBook(panel2_);
    vmBook1_->setObjectName(QStringLiteral("VMBook1"));
    ApplyVMBook1Design(*vmBook1_);
    previewLayout->addWidget(vmBook1_);
    panel1_ = new QWidget(splitter_);
    panel1_->setMinimumWidth(kPreviewListWidth);
    auto* listLayout = new QHBoxLayout(panel1_);
    listLayout->setContentsMargins(0, 0, 0, 0);
    list_ = new TLsFileListView25(panel1_);
    list_->setObjectName(QStringLiteral("LsFileListView251"));
    listLayout->addWidget(list_);
    splitter_->addWidget(panel2_);
    splitter_->addWidget(panel1_);
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);
    setCentralWidget(splitter_);

    status_ = new StatusPanels(this);
    setStatusBar(status_);

    // The path box moves the list with `SetDirectory` and reads the list's folder back through
    // `Directory`.
    cbPath_ = new PathBox([this](const QString& folder) { list_->SetDirectory(folder); },
                          [this] { return list_->Directory(); }, this);
    cbPath_->setObjectName(QStringLiteral("cbPath"));
}

void TFmMain::ConnectList() {
    // Dates year first, and only the entries a user works with: hidden and system ones (names
    // beginning with ".", devices, pipes, broken links) stay out of the explorer's list.
    list_->SetDateFormat({TDTFormat::dfYMD});
    list_->SetFileType({TFileAttr::ftReadOnly, TFileAttr::ftArchive, TFileAttr::ftNormal});
    list_->SetZipEnabled(true);
    list_->SetMask(QString::fromStdString(app_.fileTypes.ListMask()));
    // The list reads the types the user added, so what it lists it can also load; a file of no
    // type is read as a text book when it is text.
    list_->State().SetTypeCodeLookup([this](const std::string& path) {
        // The type code comes from the kind that the user's file types give the file's name part.
        return ReadingTypeCode(path, app_.fileTypes.FileKind(NamePart(path)));
    });
    connect(list_, &TLsFileListView25::OnSelectItem, this, [this](int row, bool selected) {
        // Only the current row turning selected triggers this, so a deselect or another row
        // joining a multi-selection does not reload the preview.
        if (selected && list_->currentIndex().row() == row) {
            OnSelectItem();
        }
    });
    connect(list_, &TLsFileListView25::OnPathChange, this, &TFmMain::OnPathChange);
    connect(list_, &TLsFileListView25::OnItemRenamed, this, [this](int row) {
        // The selected entry under its new name: the status, the preview and the title follow.
        const FileEntry* entry = SelectedEntry();
        // An entry's row is its offset in the entries vector, so the selected entry is compared by
        // position with the renamed row.
        if (entry != nullptr && entry - list_->State().Entries().data() == row) {
            OnSelectItem();
        }
    });
    connect(list_, &TLsFileListView25::OnEnterDown, this, [this] { OpenForReading(); });
    connect(vmBook1_, &TVMBook::doubleClicked, this, [this] { OpenForReading(); });
    connect(vmBook1_, &TVMBook::clicked, this, [this] {
        // TurnForClick maps the click's zone to a page turn; 0 means the zone turns nothing.
        int turn = TurnForClick(vmBook1_->Zone());
        if (turn != 0) {
            vmBook1_->TurnPage(turn, PageMove::Relative);
        }
    });
    connect(vmBook1_, &TVMBook::wheelTurned, this,
            [this](int direction) { vmBook1_->TurnPage(direction, PageMove::Relative); });
}

void TFmMain::ApplyStartSettings() {
    const GeneralSettings& general = app_.general;
    appTitle_ = windowTitle();
    // The stored corner is the frame's: a move places the frame, title bar included.
    resize(general.mainwidth, general.mainheight);
    move(general.mainleft, general.maintop);
    if (general.mainmax) {
        // Maximising after the resize and move keeps those as the bounds to return to when the
        // window is restored.
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    flags_.dialogShown = false;
    vmBook1_->Lines().Clear();

    table_.SetChecked(tag::kPreviewRight, general.previewright);
    table_.SetChecked(tag::kPreviewLeft, !general.previewright);
    // Preview is marked shown first, so that TogglePreview flips it to hidden when the setting is
    // off.
    table_.SetChecked(tag::kPreview, true);
    PlacePreview(general.previewright);
    if (!general.preview) {
        TogglePreview();
    }
    table_.SetChecked(tag::kToolbar, general.toolbar);
    table_.SetChecked(tag::kStatusbar, general.statusbar);
    toolBar2_->setVisible(general.toolbar);
    toolBar3_->setVisible(general.toolbar);
    status_->setVisible(general.statusbar);
    SetViewStyle(tag::kDetail);

    // A first start shows the user's documents, not the program's data folder; so does a start
    // whose remembered folder is gone.
    const QString remembered = PathToText(general.lastdir);
    // Example: an empty `lastdir` skips straight to the default folder. A `lastdir` that no longer
    // exists leaves the list in the drives folder, which counts as gone, so the default is used. A
    // remembered "DRIVES" is kept.
    if (!remembered.isEmpty()) {
        list_->SetDirectory(remembered);
    }
    const bool gone = !IsDrivesFolder(remembered) && IsDrivesFolder(list_->Directory());
    if (remembered.isEmpty() || gone) {
        list_->SetDirectory(PathToText(DefaultStartFolder()));
    }
    // The path box shows the folder the list actually ended in, not the remembered text.
    cbPath_->ShowFolder(list_->Directory());
    RefreshCommandStates();
}

void TFmMain::OnPathChange() {
    cbPath_->ShowFolder(list_->Directory());
    // Back/up is off in the drives folder, which has nothing above it.
    backUpEnabled_ = !IsDrivesFolder(list_->Directory());
    RefreshCommandStates();
}

void TFmMain::OnSelectItem() {
    const FileEntry* entry = SelectedEntry();
    // While a book is being read, the status panels and the preview are left as they are; only the
    // command states and Read Mode follow the selection.
    if (!app_.readingActive) {
        ShowFileStatus(*status_);
    }
    // The tool bar's file buttons have no menu to refresh them: they follow the selection.
    RefreshCommandStates();
    const bool readable = entry != nullptr && IsReadable(*entry);
    table_.SetEnabled(tag::kReadMode, readable);
    // Pushes the table's new enabled and checked states into the actions.
    actions_->Sync();
    if (app_.readingActive || entry == nullptr) {
        return;
    }
    if (readable) {
        LoadBook(*vmBook1_, true, false);
    } else {
        ClearPreview();
    }
}

void TFmMain::ClearPreview() {
    // A folder, an archive or ".." has no text: the last book's would pass for theirs.
    if (vmBook1_->Loading()) {
        TextPreparation::Shared()->StopPreparation();  // it would bring the text back
    }
    vmBook1_->SetLines({});
    vmBook1_->SetTitle(std::string());
    setWindowTitle(appTitle_);
}

const FileEntry* TFmMain::SelectedEntry() const {
    // This prefers the current row when it is selected and lies within the entries. Otherwise it
    // falls back to the first row the selection model lists. It returns null when nothing is
    // selected or the row lies past the entries. Example: current row 3 unselected with rows 5 and
    // 7 selected gives entry 5 when 5 is listed first.
    const QModelIndex current = list_->currentIndex();
    const auto& entries = list_->State().Entries();
    if (!current.isValid() || current.row() >= static_cast<int>(entries.size()) ||
        !list_->selectionModel()->isRowSelected(current.row(), QModelIndex())) {
        const QModelIndexList rows = list_->selectionModel()->selectedRows();
        if (rows.isEmpty() || rows.front().row() >= static_cast<int>(entries.size())) {
            return nullptr;
        }
        return &entries[static_cast<std::size_t>(rows.front().row())];
    }
    return &entries[static_cast<std::size_t>(current.row())];
}

void TFmMain::ShowFileStatus(StatusPanels& panels) {
    const FileEntry* entry = SelectedEntry();
    if (entry == nullptr) {
        return;
    }
    const auto& entries = list_->State().Entries();
    // The row is taken from the pointer's offset into the entries, so the model index used for the
    // icon matches.
    const int row = static_cast<int>(entry - entries.data());
    const FileStatusTexts texts = FileStatusOf(entries, row);
    panels.SetText(1, texts.place);
    panels.SetIcon(list_->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>());
    panels.SetText(2, texts.name);
    panels.SetText(3, texts.sizeAndDate);
    panels.SetText(4, texts.typeName);
    // Panels 5 and 6 are cleared only in this window's own status bar; a panel set passed in from
    // elsewhere keeps them.
    if (&panels == status_) {
        panels.SetText(5, QString());
        panels.SetText(6, QString());
    }
}

void TFmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    list_->setFocus();
    // Fills the status and the preview for the selection the list already had before the window
    // was shown.
    OnSelectItem();
}

void TFmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The `closed_` test keeps a minimise during or after closing from sending the program to the
    // tray.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && !closed_) {
        MinimizeApplication();
    }
}

void TFmMain::MinimizeApplication() {
    // The tray is used only when the setting is on and the desktop has a tray; both windows are
    // then hidden.
    if (app_.general.trayicon && TrayIcon::Available()) {
        tray_->Show();
        hide();
        if (reading_ != nullptr) {
            reading_->HideWindow();
        }
        return;
    }
    QWidget* front = app_.readingActive && reading_ != nullptr ? reading_->Widget() : this;
    // A minimised explorer is already minimised here, so only a reading window in front gets
    // minimised.
    if (front != nullptr && !front->isMinimized()) {
        front->showMinimized();
    }
}

void TFmMain::RestoreFromTray() {
    QWidget* front = app_.readingActive && reading_ != nullptr ? reading_->Widget() : this;
    if (front == nullptr) {
        return;
    }
    if (front == this) {
        ShowAsLeft();
    } else {
        reading_->ShowForReading();
    }
    front->raise();
    front->activateWindow();
}

void TFmMain::ShowAsLeft() {
    // Shown again as the reader left it: a maximised window stays maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
}

void TFmMain::ShowExplorer() {
    app_.readingActive = false;
    ShowAsLeft();
    raise();
    activateWindow();
    // Selection handling was skipped while reading, so the status and the preview are brought up
    // to date now.
    OnSelectItem();
}

void TFmMain::CloseProgram() {
    close();
}

void TFmMain::closeEvent(QCloseEvent* event) {
    // A close after the first one passes straight through, without asking or storing again.
    if (closed_) {
        event->accept();
        return;
    }
    // The reading window may refuse, for example to keep unsaved changes; the close is then
    // ignored and nothing is stored.
    if (reading_ != nullptr && !reading_->QuerySaveModified()) {
        event->ignore();
        return;
    }
    StoreCloseSettings();
    closed_ = true;
    tray_->Hide();
    if (reading_ != nullptr) {
        reading_->HideWindow();
    }
    event->accept();
    QCoreApplication::quit();
}

void TFmMain::StoreCloseSettings() {
    GeneralSettings& general = app_.general;
    // Not "the explorer was visible": a reader who sent the program to the tray from the
    // explorer starts in the explorer next time, one who left it reading starts reading.
    general.mainexit = !app_.readingActive;
    if (app_.readingActive) {
        SaveBookState();
    }
    general.toolbar = table_.Checked(tag::kToolbar);
    general.statusbar = table_.Checked(tag::kStatusbar);
    general.previewright = table_.Checked(tag::kPreviewRight);
    general.preview = table_.Checked(tag::kPreview);
    general.lastdir = TextToPath(list_->Directory());
    const FileEntry* entry = SelectedEntry();
    // `lastfile` is empty when nothing is selected.
    general.lastfile = entry != nullptr ? TextToPath(entry->Path()) : std::string();
    if (reading_ != nullptr) {
        if (app_.settings) {
            reading_->SaveRecentFiles(*app_.settings);
        }
        reading_->Book().SetLayoutEnabled(false);
    }
    general.mainmax = isMaximized();
    const QRect bounds = NormalFrameBounds(*this);
    // An empty rectangle is invalid, and the stored bounds are then left as they were.
    if (bounds.isValid()) {
        general.mainwidth = bounds.width();
        general.mainheight = bounds.height();
        general.mainleft = bounds.left();
        general.maintop = bounds.top();
    }
    if (reading_ != nullptr) {
        reading_->StoreWindowState(general);
    }
}

}  // namespace vellumar
