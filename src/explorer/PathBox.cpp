#include "explorer/PathBox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>

namespace vellumar {

PathBox::PathBox(std::function<void(const QString&)> goTo, std::function<QString()> current,
                 QWidget* parent)
    : QComboBox(parent), goTo_(std::move(goTo)), current_(std::move(current)) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setFixedWidth(185);
    setMinimumContentsLength(20);
    // The history's folders are offered while a name is typed, but only a folder typed out in
    // full or picked from the offers is gone to: part of a name goes nowhere, and neither does
    // a name in other letters, which is another folder on this system.
    if (QCompleter* offers = completer()) {
        offers->setCaseSensitivity(Qt::CaseSensitive);
        offers->setCompletionMode(QCompleter::PopupCompletion);
    }
    connect(this, &QComboBox::activated, this, [this](int index) {
        const QString chosen = index >= 0 ? itemText(index) : currentText();
        goTo_(chosen);
    });
}

void PathBox::ShowFolder(const QString& folder) {
    setEditText(folder);
}

void PathBox::Confirm() {
    if (completer() != nullptr && completer()->popup() != nullptr) {
        completer()->popup()->hide();
    }
    QString text = currentText();
    if (text.isEmpty()) {
        return;
    }
    if (!text.endsWith(QLatin1Char('/'))) {
        text += QLatin1Char('/');
    }
    if (QFileInfo(text).isDir()) {
        goTo_(text);
        if (findText(text) < 0) {
            addItem(text);
        }
        setEditText(current_());
        return;
    }
    ShowFolder(current_());
}

void PathBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Confirm();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

}  // namespace vellumar
