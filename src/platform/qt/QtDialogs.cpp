/*
 * Shows the program's message and text-input boxes as Qt modal dialogs parented to whichever
 * window is active. Message converts the toolkit-neutral icon and button sets to QMessageBox
 * values, widens the box so its title is not cut, runs it modally and converts the pressed button
 * back. AskText wraps QInputDialog::getText and turns a dismissed dialog into no answer.
 */
#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

#include "platform/qt/TitleRoom.h"

namespace vellumar {
namespace {

// MsgIcon::None and any value outside the listed cases end up as QMessageBox::NoIcon.
QMessageBox::Icon ToQt(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Error:
            return QMessageBox::Critical;
        case MsgIcon::Warning:
            return QMessageBox::Warning;
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQt(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return QMessageBox::Ok;
        case MsgButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MsgButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MsgButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // Reached only for a value outside the enum; it falls back to a single OK button.
    return QMessageBox::Ok;
}

MsgResult FromQt(int button) {
    switch (button) {
        case QMessageBox::Ok:
            return MsgResult::Ok;
        case QMessageBox::Yes:
            return MsgResult::Yes;
        case QMessageBox::No:
            return MsgResult::No;
        // Cancel and every other value read as Cancel.
        default:
            return MsgResult::Cancel;
    }
}

}  // namespace

MsgResult QtDialogs::Message(const std::string& caption, const std::string& text, MsgIcon icon,
                             MsgButtons buttons) {
    QMessageBox box(ToQt(icon), QString::fromStdString(caption), QString::fromStdString(text),
                    ToQt(buttons), QApplication::activeWindow());
    // Must come before exec(), because the box sizes itself from its layout when shown, so the
    // spacer has to be in place first.
    KeepTitleWhole(box);
    return FromQt(box.exec());
}

std::optional<std::string> QtDialogs::AskText(const std::string& caption, const std::string& prompt,
                                              const std::string& initial, bool secret) {
    bool accepted = false;
    QString answer = QInputDialog::getText(
        QApplication::activeWindow(), QString::fromStdString(caption),
        QString::fromStdString(prompt), secret ? QLineEdit::Password : QLineEdit::Normal,
        QString::fromStdString(initial), &accepted);
    // A cancelled or closed dialog gives nullopt, which callers can tell apart from an accepted
    // empty string.
    if (!accepted) {
        return std::nullopt;
    }
    // toStdString yields UTF-8.
    return answer.toStdString();
}

}  // namespace vellumar
