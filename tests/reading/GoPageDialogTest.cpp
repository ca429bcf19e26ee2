// The go-to-page dialog shows its whole caption and opens centred over the window it belongs to.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "reading/UnGoPage.h"

namespace vellumar {
namespace {

/// How far the dialog's centre lies from its window's.
int OffCentre(const QWidget& dialog, const QWidget& window) {
    return (dialog.frameGeometry().center() - window.frameGeometry().center()).manhattanLength();
}

TEST(GoPageDialogTest, ShowsItsWholeCaptionCentredOverItsWindow) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setGeometry(screen.left() + 10, screen.top() + 10, screen.width() * 2 / 3,
                       screen.height() * 2 / 3);
    window.show();
    TFmGoPage dialog(&window);
    dialog.SetTotalPages(190906);
    dialog.open();
    QFont caption = dialog.font();
    caption.setBold(true);
    const QFontMetrics metrics(caption);
    // The caption in a title bar's bold face, beside three buttons as wide as the bar is high.
    EXPECT_GE(dialog.width(),
              metrics.horizontalAdvance(dialog.windowTitle()) + 3 * metrics.height());
    EXPECT_LE(OffCentre(dialog, window), 4);
    dialog.reject();

    // The window moved since: the kept dialog opens over it again.
    window.move(screen.left() + screen.width() / 4, screen.top() + screen.height() / 4);
    dialog.open();
    EXPECT_LE(OffCentre(dialog, window), 4);
    dialog.reject();
}

}  // namespace
}  // namespace vellumar
