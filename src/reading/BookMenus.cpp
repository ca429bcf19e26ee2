// The reading window's menus, tool bar and pop-ups, built from the command table's data.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

#include "app/ApplicationState.h"
#include "platform/BookEncodingChoices.h"
#include "reading/BookCommands.h"
#include "reading/UnBook.h"
#include "windows/CommandActions.h"

namespace vellumar {
namespace {

// Chooses the style's standard icon for a tool-bar command. SP_CustomBase works as "no icon", and
// BuildToolBar then leaves the action's icon as it is.
QStyle::StandardPixmap ToolPixmap(int tag) {
    switch (tag) {
        case kCmdBrowse:
            return QStyle::SP_DirHomeIcon;
        case kCmdOpenFile:
            return QStyle::SP_DialogOpenButton;
        case kCmdPreFile:
            return QStyle::SP_ArrowUp;
        case kCmdNextFile:
            return QStyle::SP_ArrowDown;
        case kCmdCopy:
            return QStyle::SP_FileDialogDetailedView;
        case kCmdEdit:
            return QStyle::SP_FileDialogContentsView;
        case kCmdFind:
            return QStyle::SP_FileDialogInfoView;
        case kCmdFullScreen:
            return QStyle::SP_TitleBarMaxButton;
        case kCmdTwoPages:
            return QStyle::SP_FileDialogListView;
        case kCmdPrePage:
            return QStyle::SP_ArrowLeft;
        case kCmdNextPage:
            return QStyle::SP_ArrowRight;
        case kCmdGotoPage:
            return QStyle::SP_ArrowForward;
        case kCmdUseBookmark:
            return QStyle::SP_FileDialogStart;
        case kCmdAddFavorite:
            return QStyle::SP_DialogSaveButton;
        case kCmdCleanCards:
            return QStyle::SP_TrashIcon;
        case kCmdOptions:
            return QStyle::SP_ComputerIcon;
        case kCmdHelp:
            return QStyle::SP_DialogHelpButton;
        default:
            return QStyle::SP_CustomBase;
    }
}

}  // namespace

// Walks a MenuSpec tree recursively. Command entries add the shared QAction from actions_, so
// menus, pop-ups and the tool bar show one action whose enabled state and text stay the same
// everywhere.
void TFmBook::FillMenu(QMenu& menu, const std::vector<MenuSpec>& items) {
    for (const MenuSpec& item : items) {
        switch (item.kind) {
            case MenuSpec::Kind::Separator:
                menu.addSeparator();
                break;
            case MenuSpec::Kind::Command:
                menu.addAction(actions_->Action(item.tag));
                break;
            case MenuSpec::Kind::Submenu: {
                QMenu* sub = menu.addMenu(QString::fromStdString(item.title));
                // The submenu with this title ignores its children and gets the fixed recent-file
                // slots instead.
                if (item.title == kReopenTitle) {
                    BuildRecentActions(*sub);
                } else {
                    FillMenu(*sub, item.children);
                }
                // Each submenu, like each top menu, refreshes command states just before it shows.
                // A nested menu therefore opens with current enabled states.
                connect(sub, &QMenu::aboutToShow, this,
                        [this] { explorer_.RefreshCommandStates(); });
                break;
            }
        }
    }
}

// Builds the menu bar, then the two pop-ups, then every command's action. It fills recentActions_
// through FillMenu; until then SyncRecentActions only finds empty slots and skips them.
void TFmBook::BuildMenus() {
    for (const MenuSpec& top : BookMenuBar()) {
        QMenu* menu = menuBar_->addMenu(QString::fromStdString(top.title));
        FillMenu(*menu, top.children);
        connect(menu, &QMenu::aboutToShow, this, [this] { explorer_.RefreshCommandStates(); });
    }

    // Parented to the window, so Qt deletes the pop-ups with it; the object names identify them.
    popupPlain_ = new QMenu(this);
    popupPlain_->setObjectName(QStringLiteral("PopupMenu1"));
    FillMenu(*popupPlain_, BookPopupPlain());
    popupPlain_->setDefaultAction(actions_->Action(kCmdBrowse));
    // The pop-up's help entry has a caption of its own.
    for (QAction* action : popupPlain_->actions()) {
        if (action == actions_->Action(kCmdHelp)) {
            auto* help = new QAction(QStringLiteral("&Help"), popupPlain_);
            connect(help, &QAction::triggered, this, [this] { MenuItemClick(kCmdHelp); });
            popupPlain_->insertAction(action, help);
            popupPlain_->removeAction(action);
            break;
        }
    }
    popupSelection_ = new QMenu(this);
    popupSelection_->setObjectName(QStringLiteral("PopupMenu2"));
    FillMenu(*popupSelection_, BookPopupSelection());

    // Every command has an action even when no menu shows it, so states read the same.
    for (const CommandSpec& spec : commands_.Specs()) {
        actions_->Action(spec.tag);
    }
}

// Makes one hidden action per slot, owned by the Reopen menu; slot i opens recent entry i. The
// index is captured by value, and the object names count from 1.
void TFmBook::BuildRecentActions(QMenu& reopen) {
    for (std::size_t i = 0; i < recentActions_.size(); ++i) {
        auto* action = new QAction(&reopen);
        action->setObjectName(QStringLiteral("Action%1").arg(i + 1));
        action->setVisible(false);
        connect(action, &QAction::triggered, this, [this, i] { OpenRecentFile(i); });
        reopen.addAction(action);
        recentActions_[i] = action;
    }
}

// Slot i shows recent entry i while that entry exists and is hidden otherwise. For example, with 3
// entries and 5 slots, slots 0 to 2 are visible and slots 3 and 4 are hidden with empty text.
void TFmBook::SyncRecentActions() {
    const auto& entries = recent_.Entries();
    for (std::size_t i = 0; i < recentActions_.size(); ++i) {
        QAction* action = recentActions_[i];
        if (action == nullptr) {
            continue;
        }
        const bool used = i < entries.size();
        std::optional<BookEncoding> chosen;
        // Without encodingChoices, `chosen` stays empty and Text gets nullopt.
        if (used && state_.encodingChoices) {
            chosen = state_.encodingChoices->Find(entries[i]);
        }
        const QString path =
            used ? QString::fromStdString(recentNames_.Text(entries[i], chosen)) : QString();
        // A path's "&" is not a mnemonic.
        action->setText(QString(path).replace(QLatin1Char('&'), QStringLiteral("&&")));
        action->setToolTip(path);
        action->setStatusTip(path);
        action->setVisible(used);
    }
}

// Lays out the tool bar from BookToolBar's tags, where kSeparator marks a gap.
void TFmBook::BuildToolBar() {
    toolBar_->setIconSize(QSize(20, 20));
    for (int tag : BookToolBar()) {
        if (tag == kSeparator) {
            toolBar_->addSeparator();
            continue;
        }
        QAction* action = actions_->Action(tag);
        const QStyle::StandardPixmap pixmap = ToolPixmap(tag);
        // A tag with no entry in ToolPixmap keeps whatever icon its action already has.
        if (pixmap != QStyle::SP_CustomBase) {
            action->setIcon(style()->standardIcon(pixmap));
        }
        toolBar_->addAction(action);
    }
}

}  // namespace vellumar
