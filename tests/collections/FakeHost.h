#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "collections/CollectionsHost.h"

namespace vellumar::testing {

/// The two windows as the collection dialogs see them, recording every call.
class FakeHost final : public ICollectionsHost {
public:
    std::string currentFile;
    bool readingActive = false;
    bool allowLeaving = true;
    /// Paths `OpenPath` finds.
    std::set<std::string> existing;

    std::vector<std::int64_t> gotos;
    std::vector<std::pair<std::string, std::int64_t>> remembered;
    std::vector<std::pair<std::string, bool>> opened;
    int openedForReading = 0;
    int leaveQuestions = 0;

    std::string CurrentFile() const override { return currentFile; }
    bool ReadingActive() const override { return readingActive; }
    void GotoOffset(std::int64_t offset) override { gotos.push_back(offset); }
    void RememberPosition(const std::string& path, std::int64_t offset) override {
        remembered.emplace_back(path, offset);
    }
    bool OpenPath(const std::string& path, bool silent) override {
        opened.emplace_back(path, silent);
        return existing.contains(path);
    }
    void OpenForReading() override { ++openedForReading; }
    bool QuerySaveModified() override {
        ++leaveQuestions;
        return allowLeaving;
    }
};

/// Presses `key` in `widget` as the keyboard would (unhandled keys reach the dialog).
inline void PressKey(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

/// A runner that shows the dialog without blocking, lets `drive` work it, and reports what
/// it was closed with (-1 when it is still open).
template <typename Drive>
auto DriveWith(Drive drive) {
    return [drive](QDialog& dialog) {
        dialog.setResult(-1);
        dialog.show();
        drive(dialog);
        const int result = dialog.isVisible() ? -1 : dialog.result();
        dialog.hide();
        return result;
    };
}

}  // namespace vellumar::testing

#include <QMouseEvent>
#include <QTreeWidget>

namespace vellumar::testing {

/// Double-clicks an item of a tree as the mouse does.
inline void DoubleClick(QTreeWidget& tree, QTreeWidgetItem* item) {
    tree.doItemsLayout();
    tree.scrollToItem(item);
    const QPointF at = tree.visualItemRect(item).center();
    const QPointF global = tree.viewport()->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, global, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &event);
    }
}

}  // namespace vellumar::testing

#include <QCoreApplication>
#include <QLineEdit>

namespace vellumar::testing {

/// Types `name` into the open in-place editor of `tree` (opening one on the current item when
/// none is open) and presses Enter, as a reader renames a node.
inline void RenameInPlace(QTreeWidget& tree, const QString& name) {
    QLineEdit* editor = tree.viewport()->findChild<QLineEdit*>();
    if (editor == nullptr) {
        tree.editItem(tree.currentItem(), 0);
        editor = tree.viewport()->findChild<QLineEdit*>();
    }
    if (editor == nullptr) {
        ADD_FAILURE() << "no in-place editor";
        return;
    }
    editor->setText(name);
    PressKey(editor, Qt::Key_Return);
    // The view commits the edit, then the tree takes the name: one queued step each.
    for (int step = 0; step < 3; ++step) {
        QCoreApplication::processEvents();
    }
}

}  // namespace vellumar::testing
