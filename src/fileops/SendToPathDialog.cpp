/*
 * Shows a fixed-layout modal dialog that asks for the Send To folder and returns the typed path,
 * or empty text. Browse ends the dialog with its own result code and opens Qt's folder chooser. It
 * then runs the whole dialog again, seeded with the chosen folder, so each round builds a fresh
 * dialog.
 */
#include "fileops/SendToPathDialog.h"

#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vellumar {
namespace {

// A done() code distinct from QDialog::Accepted and Rejected, so the result of exec() tells Browse
// apart.
constexpr int kBrowse = 10;

// Esc confirms what was typed, as the OK button is also the dialog's cancel button.
class SendToDialog final : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }
};

}  // namespace

QString RunSendToPathDialog(QWidget* parent, const QString& initial) {
    SendToDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Send to other folder"));
    dialog.setFont(QFont(QStringLiteral("Tahoma"), 9));
    dialog.setFixedSize(333, 135);
    auto* label = new QLabel(QStringLiteral("Please enter the <send to> path"), &dialog);
    // Plain text, so "<send to>" is shown as written rather than read as markup.
    label->setTextFormat(Qt::PlainText);
    label->move(20, 12);
    label->adjustSize();
    auto* edit = new QLineEdit(initial, &dialog);
    edit->setGeometry(20, 32, 293, edit->sizeHint().height());
    edit->setMaxLength(4096);
    // The initial path is selected, so typing replaces it.
    edit->selectAll();
    auto* ok = new QPushButton(QStringLiteral("&OK"), &dialog);
    ok->setGeometry(37, 80, 75, 25);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), &dialog);
    cancel->setGeometry(129, 80, 75, 25);
    auto* browse = new QPushButton(QStringLiteral("Browse"), &dialog);
    browse->setGeometry(221, 80, 75, 25);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(kBrowse); });
    const int result = dialog.exec();
    if (result == QDialog::Accepted) {
        // The child widgets live as long as `dialog` on the stack, so the edit is still readable
        // after exec() returns.
        return edit->text();
    }
    if (result != kBrowse) {
        return {};
    }
    const QString chosen = QFileDialog::getExistingDirectory(
        parent, QStringLiteral("Please select the <send to> path"), edit->text());
    // Cancelling the chooser cancels the whole request rather than reopening the dialog.
    return chosen.isEmpty() ? QString() : RunSendToPathDialog(parent, chosen);
}

}  // namespace vellumar
