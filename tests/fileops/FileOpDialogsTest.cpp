// The small dialogs of the file operations as the user meets them: over their window, whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "fileops/AttributesDialog.h"
#include "fileops/SendToPathDialog.h"

namespace vellumar {
namespace {

/// Runs `look` on the modal dialog `open` shows, then closes it with Cancel.
void WhileShown(const std::function<void()>& open, const std::function<void(QDialog&)>& look) {
    // open() blocks inside the dialog's own event loop, so the check is queued first with a zero
    // timeout; it runs once that loop spins, when the dialog is the active modal widget.
    QTimer::singleShot(0, [look] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        look(*dialog);
        // Cancel ends the modal loop, so open() returns and the next dialog can be tried.
        dialog->reject();
    });
    open();
}

TEST(FileOpDialogsTest, OpenCentredOverTheirWindowAndShowALongNameWhole) {
    QWidget window;
    window.setGeometry(60, 50, 500, 360);
    window.show();
    // Both dialogs are measured against this point and may sit at most 6 pixels from it, counted
    // as horizontal plus vertical distance.
    const QPoint centre = window.frameGeometry().center();
    const QString name =
        QStringLiteral("A very long book title that goes on and on, volume 12.txt");
    WhileShown([&] { RunAttributesDialog(&window, name, AttributeBoxes{}); },
               [&](QDialog& dialog) {
                   EXPECT_LE((dialog.frameGeometry().center() - centre).manhattanLength(), 6);
                   QLabel* label = dialog.findChild<QLabel*>();
                   ASSERT_NE(label, nullptr);
                   // Measured in the label's own font, the text must fit the label's width while
                   // still showing the name's first and last words; the tooltip holds the full
                   // name either way.
                   EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                       << "not cut off at the edge";
                   EXPECT_TRUE(label->text().startsWith(QStringLiteral("A very")));
                   EXPECT_TRUE(label->text().endsWith(QStringLiteral("12.txt")));
                   EXPECT_EQ(label->toolTip(), name);
               });
    WhileShown([&] { RunSendToPathDialog(&window, QString()); },
               [&](QDialog& dialog) {
                   EXPECT_LE((dialog.frameGeometry().center() - centre).manhattanLength(), 6);
                   EXPECT_EQ(dialog.windowTitle(), "Send to other folder");
               });
}

}  // namespace
}  // namespace vellumar
