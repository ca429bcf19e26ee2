#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "explorer/MainCommands.h"
#include "explorer/PathBox.h"
#include "explorer/UnMain.h"
#include "windows/CommandActions.h"

namespace vellumar {

void TFmMain::BuildMenus() {
    menuBar()->setObjectName(QStringLiteral("ActionMainMenuBar1"));
    menuBar()->setAccessibleName(QStringLiteral("Vellumar Main Menu"));
    for (const MenuNode& node : ExplorerMenuBar()) {
        QMenu* menu = menuBar()->addMenu(QString::fromStdString(node.caption));
        AddMenuNodes(*menu, node.children);
    }
    viewMenu_ = new QMenu(this);
    viewMenu_->setObjectName(QStringLiteral("ViewMenu"));
    for (int tag : {tag::kLarge, tag::kSmall, tag::kList, tag::kDetail}) {
        viewMenu_->addAction(actions_->Action(tag));
    }
}

void TFmMain::AddMenuNodes(QMenu& menu, const std::vector<MenuNode>& nodes) {
    // The states are worked out when a menu is about to show, so they are never stale.
    connect(&menu, &QMenu::aboutToShow, this, &TFmMain::RefreshCommandStates);
    for (const MenuNode& node : nodes) {
        if (!node.children.empty()) {
            QMenu* sub = menu.addMenu(QString::fromStdString(node.caption));
            AddMenuNodes(*sub, node.children);
        } else if (node.tag == 0) {
            menu.addSeparator();
        } else {
            menu.addAction(actions_->Action(node.tag));
        }
    }
}

void TFmMain::BuildToolBars() {
    toolBar2_ = addToolBar(QStringLiteral("ToolBar2"));
    toolBar2_->setObjectName(QStringLiteral("ToolBar2"));
    toolBar2_->setMovable(false);
    toolBar2_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (int tag : ExplorerToolBar()) {
        if (tag == tag::kSeparator) {
            toolBar2_->addSeparator();
            continue;
        }
        QAction* action = actions_->Action(tag);
        if (tag == tag::kLarge) {
            // "Icon Type" opens the view styles; a click on the button itself takes the first.
            auto* button = new QToolButton(toolBar2_);
            button->setText(QString::fromStdString(table_.Spec(tag).hint));
            button->setToolTip(button->text());
            button->setMenu(viewMenu_);
            button->setPopupMode(QToolButton::InstantPopup);
            toolBar2_->addWidget(button);
            continue;
        }
        // The tool bar shows the short hint; the menus keep the caption with its key.
        action->setIconText(QString::fromStdString(table_.Spec(tag).hint));
        toolBar2_->addAction(action);
    }
    toolBar3_ = addToolBar(QStringLiteral("ToolBar3"));
    toolBar3_->setObjectName(QStringLiteral("ToolBar3"));
    toolBar3_->setMovable(false);
    toolBar3_->addWidget(cbPath_);
}

}  // namespace vellumar
