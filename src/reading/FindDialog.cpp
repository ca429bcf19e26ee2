/*
 * Builds the modeless find dialog: a text field with Find Next and Cancel. Find Next emits
 * findNext with the text only while the text is not empty. Every way of closing passes through
 * done, which emits closed afterwards.
 */
#include "reading/FindDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellumar {

FindDialog::FindDialog(QWidget* parent)
    : QDialog(parent),
      text_(new QLineEdit),
      findNext_(new QPushButton(QStringLiteral("Find Next"))) {
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    findNext_->setDefault(true);
    connect(findNext_, &QPushButton::clicked, this, &FindDialog::RequestFindNext);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Find Next is enabled only while the field has text. SetFindText also raises textChanged, so
    // the button follows it.
    connect(text_, &QLineEdit::textChanged, this,
            [this](const QString& text) { findNext_->setEnabled(!text.isEmpty()); });
    // Sets the start state, since an empty field raises no textChanged.
    findNext_->setEnabled(false);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Find what:")));
    row->addWidget(text_, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(findNext_);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(row, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString FindDialog::FindText() const {
    return text_->text();
}

void FindDialog::SetFindText(const QString& text) {
    text_->setText(text);
}

// Tests the text again because callers may invoke this directly, bypassing the disabled button.
void FindDialog::RequestFindNext() {
    if (!text_->text().isEmpty()) {
        emit findNext(text_->text());
    }
}

void FindDialog::done(int result) {
    QDialog::done(result);
    // Emitted after QDialog::done, so listeners find the dialog already closed.
    emit closed();
}

}  // namespace vellumar
