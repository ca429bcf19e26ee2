/*
 * Puts an icon in the desktop tray with a two-entry menu that brings the program back or ends it.
 * Show and Hide keep `shown_` in step with the icon's visibility. Click, reached from the menu's
 * default entry, a single click or a double click on the icon, hides the icon before calling the
 * restore callback.
 */
#include "explorer/TrayIcon.h"

#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>

namespace vellumar {

TrayIcon::TrayIcon(std::function<void()> restore, std::function<void()> exitProgram,
                   QObject* parent)
    : QObject(parent),
      restore_(std::move(restore)),
      menu_(new QMenu),
      icon_(new QSystemTrayIcon(this)) {
    QAction* show = menu_->addAction(QStringLiteral("&Show Main Window"));
    menu_->setDefaultAction(show);
    connect(show, &QAction::triggered, this, &TrayIcon::Click);
    QAction* exit = menu_->addAction(QStringLiteral("&Exit"));
    connect(exit, &QAction::triggered, this,
            [exitProgram = std::move(exitProgram)] { exitProgram(); });
    // With no window icon set for the application, a stock style icon is used so the tray still
    // has a picture to show.
    QIcon appIcon = QApplication::windowIcon();
    if (appIcon.isNull()) {
        appIcon = QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView);
    }
    icon_->setIcon(appIcon);
    icon_->setToolTip(QStringLiteral("Vellumar"));
    icon_->setContextMenu(menu_);
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Only a single click and a double click restore; a middle click is ignored, and a
                // right click opens the context menu set above.
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
                    Click();
                }
            });
}

TrayIcon::~TrayIcon() {
    delete menu_;
}

bool TrayIcon::Available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::Show() {
    shown_ = true;
    icon_->show();
}

void TrayIcon::Hide() {
    shown_ = false;
    icon_->hide();
}

void TrayIcon::Click() {
    // The icon goes first, so the window and the icon are not both showing once the window is
    // back.
    Hide();
    restore_();
}

}  // namespace vellumar
