/*
 * Carries out the explorer window's commands and keeps their enabled and checked states in the
 * command table. ExecuteCommand first tries a handler registered from elsewhere, then its own
 * switch. It ends with RefreshCommandStates, which works out the states from the selected entry,
 * backUpEnabled_ and the registered handlers before syncing the actions. The remaining methods are
 * the switch's targets: view style, preview placement, select all, folder choice, and the help
 * pages and documents.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QSplitter>
#include <QToolBar>
#include <set>

#include "app/ApplicationState.h"
#include "browser/LsFileListView25.h"
#include "explorer/AboutBox.h"
#include "explorer/FileStatus.h"
#include "explorer/HelpFiles.h"
#include "explorer/MainCommands.h"
#include "explorer/PathText.h"
#include "explorer/UnMain.h"
#include "platform/Dialogs.h"
#include "reader/VMBook.h"
#include "windows/CommandActions.h"
#include "windows/HelpViewer.h"
#include "windows/StatusPanels.h"

namespace vellumar {
namespace {

// Width in pixels given to the list pane while the preview shows; the preview takes the rest.
constexpr int kPreviewListWidth = 149;

bool IsDrivesFolder(const QString& folder) {
    return folder.toUpper() == QLatin1String("DRIVES");
}

// The installed copy of a help page or document; empty, after telling the reader, when there
// is none.
QString FoundOrReported(const char* name) {
    // An empty path means no copy was found, and the warning names the first folder looked in.
    const QString file = HelpFiles::Find(name);
    if (file.isEmpty()) {
        Dialogs().Message("Information",
                          "File " + TextToPath(HelpFiles::Expected(name)) + " not found!",
                          MsgIcon::Warning, MsgButtons::Ok);
    }
    return file;
}

}  // namespace

// A second registration for the same tag replaces the first. Refreshing the states at once lets a
// command held disabled as unbuilt turn on.
void TFmMain::RegisterCommand(int tag, std::function<void()> run) {
    registered_[tag] = std::move(run);
    RefreshCommandStates();
}

// Returns false when no handler is registered, so ExecuteCommand falls through to its own switch.
bool TFmMain::RunRegistered(int tag) {
    auto found = registered_.find(tag);
    if (found == registered_.end()) {
        return false;
    }
    found->second();
    return true;
}

void TFmMain::ExecuteCommand(int tag) {
    // Keys reach this method through HandleKey whatever the action's enabled state, so a disabled
    // unbuilt command is dropped here. Other disabled commands still run.
    if (table_.Has(tag) && !table_.Enabled(tag) && IsUnbuiltExplorerCommand(tag)) {
        return;
    }
    if (tag == tag::kAddFavorite) {
        // What is added is the entry selected in the list: a folder or an archive has no
        // preview, and the file previewed before it is not the one the reader points at.
        if (const FileEntry* entry = SelectedEntry(); entry != nullptr) {
            // This is set before the registered handler runs, so the handler reads the selected
            // entry's path.
            currentFile_ = TextToPath(entry->Path());
        }
    }
    // A registered handler takes precedence over the built-in case for the same tag.
    if (RunRegistered(tag)) {
        RefreshCommandStates();
        return;
    }
    switch (tag) {
        case tag::kOpenDir:
            ChooseFolder();
            break;
        case tag::kUpDirectory:
            list_->OneLevelUp();
            break;
        case tag::kExit:
            CloseProgram();
            return;  // the window may be gone for good
        case tag::kSelectAll:
            SelectAll();
            break;
        case tag::kReadMode:
            OpenForReading();
            break;
        case tag::kLarge:
        case tag::kSmall:
        case tag::kList:
        case tag::kDetail:
            SetViewStyle(tag);
            break;
        case tag::kRefresh:
            list_->UpdateFileList();
            break;
        case tag::kStatusbar:
            table_.SetChecked(tag, !table_.Checked(tag));
            status_->setVisible(table_.Checked(tag));
            break;
        case tag::kToolbar:
            table_.SetChecked(tag, !table_.Checked(tag));
            toolBar2_->setVisible(table_.Checked(tag));
            // While the explorer is hidden behind the reading window, only ToolBar2 changes and
            // the path box's bar keeps its state.
            if (isVisible()) {
                toolBar3_->setVisible(table_.Checked(tag));
            }
            break;
        case tag::kPreview:
            TogglePreview();
            break;
        case tag::kPreviewLeft:
        case tag::kPreviewRight:
            // Left and right work as a pair: exactly one of them stays checked.
            table_.SetChecked(tag::kPreviewRight, tag == tag::kPreviewRight);
            table_.SetChecked(tag::kPreviewLeft, tag == tag::kPreviewLeft);
            PlacePreview(tag == tag::kPreviewRight);
            break;
        case 571:
        case 572:
        case 573:
        case 574:
            // Tags 571 to 574 map to columns 0 to 3, in the order of the Arrange menu: name, size,
            // type, date.
            list_->SortByColumn(tag - 571);
            break;
        case tag::kContents:
            OpenHelpPage(HelpFiles::kContents);
            break;
        case tag::kKeyboard:
            OpenHelpPage(HelpFiles::kKeys);
            break;
        case tag::kAbout:
            ShowAbout();
            break;
        case tag::kPrivacy:
            OpenHelpPage(MakerPages::kPrivacy);
            break;
        case tag::kWebSite:
            OpenHelpPage(MakerPages::kWebSite);
            break;
        case tag::kLicense:
            OpenProgramFile(HelpFiles::kLicense);
            break;
        default:
            break;
    }
    RefreshCommandStates();
}

void TFmMain::RefreshCommandStates() {
    const FileEntry* entry = SelectedEntry();
    const QString path = entry != nullptr ? entry->Path() : QString();
    // Cut, copy, delete and rename need a selected entry, backUpEnabled_, and a path with neither
    // ".." nor '|'. For example, a path such as "C:/books/.." disables all four.
    const bool cut = entry != nullptr && backUpEnabled_ && !path.contains(QLatin1String("..")) &&
                     !path.contains(QLatin1Char('|'));
    for (int tag : {tag::kCut, tag::kCopy, tag::kDelete, tag::kRename}) {
        table_.SetEnabled(tag, cut);
    }
    for (int tag : {tag::kNewFolder, tag::kPaste, tag::kUpDirectory, 571, 572, 573, 574}) {
        table_.SetEnabled(tag, backUpEnabled_);
    }
    // Reading mode needs a file, so a folder or drive entry leaves it off.
    table_.SetEnabled(tag::kReadMode, entry != nullptr && entry->IsFile());
    table_.SetEnabled(tag::kAddFavorite, entry != nullptr);
    // Parts of the program not built yet keep their commands disabled until they register;
    // a registered command without a rule of its own above is always enabled.
    static const std::set<int> kRuled = {tag::kCut,        tag::kCopy,      tag::kDelete,
                                         tag::kRename,     tag::kNewFolder, tag::kPaste,
                                         tag::kAddFavorite};
    // This loop runs after the rules above and overrides them. An unregistered unbuilt tag is
    // disabled whatever its rule, for example Paste while backUpEnabled_ is set. A registered tag
    // in kRuled keeps its rule's state.
    for (const CommandSpec& spec : table_.Specs()) {
        if (!IsUnbuiltExplorerCommand(spec.tag)) {
            continue;
        }
        if (!registered_.contains(spec.tag)) {
            table_.SetEnabled(spec.tag, false);
        } else if (!kRuled.contains(spec.tag)) {
            table_.SetEnabled(spec.tag, true);
        }
    }
    // The reading window's own commands are refreshed too, and then the actions take the table's
    // states.
    if (reading_ != nullptr) {
        reading_->RefreshOwnCommandStates();
    }
    actions_->Sync();
}

void TFmMain::SetViewStyle(int tag) {
    for (int style : {tag::kLarge, tag::kSmall, tag::kList, tag::kDetail}) {
        table_.SetChecked(style, style == tag);
    }
    // The list is a report view; the other styles show the names alone, with large or small
    // icons.
    const bool detail = tag == tag::kDetail;
    // Column 0, the name, stays shown in every style.
    list_->header()->setVisible(detail);
    for (int column = 1; column < list_->model()->columnCount(); ++column) {
        list_->setColumnHidden(column, !detail);
    }
    const int iconSize = tag == tag::kLarge ? 32 : 16;
    list_->setIconSize(QSize(iconSize, iconSize));
}

void TFmMain::TogglePreview() {
    // The checked state is flipped before PlacePreview runs, so the sizes are applied even when
    // panel2_ is not yet visible.
    const bool show = !table_.Checked(tag::kPreview);
    table_.SetChecked(tag::kPreview, show);
    panel2_->setVisible(show);
    if (show) {
        PlacePreview(table_.Checked(tag::kPreviewRight));
    }
}

void TFmMain::PlacePreview(bool right) {
    // With the preview on the right the list stands on the left, and the other way round.
    splitter_->insertWidget(right ? 0 : 1, panel1_);
    // With the preview off, only the order changes, so the list is on the right side when the
    // preview is next shown.
    if (!panel2_->isVisibleTo(this) && !table_.Checked(tag::kPreview)) {
        return;
    }
    // The wider of splitter and window is used. With a total of 800 and a 5-pixel handle, the
    // preview gets 800 - 149 - 5 = 646, and it never gets less than 0.
    const int total = std::max(splitter_->width(), width());
    const int previewWidth = std::max(0, total - kPreviewListWidth - splitter_->handleWidth());
    splitter_->setSizes(right ? QList<int>{kPreviewListWidth, previewWidth}
                              : QList<int>{previewWidth, kPreviewListWidth});
}

void TFmMain::SelectAll() {
    // Nothing is selected in an empty list or in the drives folder.
    if (list_->model()->rowCount() == 0 || IsDrivesFolder(list_->Directory())) {
        return;
    }
    list_->clearSelection();
    const auto& entries = list_->State().Entries();
    QItemSelection selection;
    int last = -1;
    // Only files are selected, each row across all of its columns; folders and drives are left
    // out.
    for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
        if (entries[static_cast<std::size_t>(row)].IsFile()) {
            selection.select(list_->model()->index(row, 0),
                             list_->model()->index(row, list_->model()->columnCount() - 1));
            last = row;
        }
    }
    list_->selectionModel()->select(selection, QItemSelectionModel::Select);
    // The current index moves to the last selected file without changing the selection. With no
    // file selected, it stays where it was.
    if (last >= 0) {
        list_->selectionModel()->setCurrentIndex(list_->model()->index(last, 0),
                                                 QItemSelectionModel::NoUpdate);
    }
}

void TFmMain::ChooseFolder() {
    // Set before the dialog opens so that the key map swallows the Esc that closes it instead of
    // minimizing.
    flags_.dialogShown = true;
    QString folder = chooseFolder_();
    // An empty result means the dialog was cancelled, and the list stays in its folder.
    if (folder.isEmpty()) {
        return;
    }
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    list_->SetDirectory(folder);
}

void TFmMain::OpenHelpPage(const char* page) {
    const QString file = FoundOrReported(page);
    if (file.isEmpty()) {
        return;
    }
    // The program's own help window, over the window the reader asked from.
    auto* viewer = findChild<HelpViewer*>(QString(), Qt::FindDirectChildrenOnly);
    // One viewer, a direct child of this window, is reused for every page.
    if (viewer == nullptr) {
        viewer = new HelpViewer(this);
    }
    // A hidden explorer with a reading window present means the request came from reading.
    const bool fromReading = !isVisible() && reading_ != nullptr;
    viewer->ShowPage(file, fromReading ? *reading_->Widget() : *this);
}

// A document, not a help page: the desktop's program for its type shows it.
void TFmMain::OpenProgramFile(const char* name) {
    const QString file = FoundOrReported(name);
    if (!file.isEmpty()) {
        openUrl_(QUrl::fromLocalFile(file));
    }
}

void TFmMain::ShowAbout() {
    // Flagged like ChooseFolder, so the Esc that closes the box is swallowed.
    flags_.dialogShown = true;
    // Links in the box open through OpenHelpPage. The box lives on the stack until runDialog_
    // returns.
    AboutBox box([this](const char* page) { OpenHelpPage(page); }, this);
    runDialog_(box);
}

}  // namespace vellumar
