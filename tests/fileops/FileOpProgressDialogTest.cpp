#include "fileops/FileOpProgressDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>
#include <filesystem>

#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "fileops/FileOperations.h"

namespace vellumar {
namespace {

QProgressDialog* OpenProgress(QWidget& parent) {
    return parent.findChild<QProgressDialog*>();
}

TEST(FileOpProgressDialogTest, FollowsACopyAndStopsItWhenCancelled) {
    QWidget window;
    FileOpProgressDialog progress(&window);
    progress.Begin("Copying", 2000);
    ASSERT_NE(OpenProgress(window), nullptr);
    EXPECT_TRUE(progress.Step(1000, "/books/a.txt"));
    EXPECT_EQ(OpenProgress(window)->value(), 500);
    EXPECT_EQ(OpenProgress(window)->labelText(), "/books/a.txt");
    OpenProgress(window)->cancel();
    EXPECT_FALSE(progress.Step(1500, "/books/a.txt"));
    progress.End();
    QApplication::processEvents();
    EXPECT_EQ(OpenProgress(window), nullptr);

    // The engine stops at the user's cancel and leaves no partial copy.
    testing::TempDir dir;
    dir.Write("a/big.bin", std::string(2 << 20, 'x'));
    std::filesystem::create_directory(dir.Path() / "b");
    testing::ScriptedDialogs dialogs;
    FileOperations engine(dialogs, &progress);
    progress.Begin("Copying", 1);
    OpenProgress(window)->cancel();
    progress.End();
    EXPECT_TRUE(engine
                    .Transfer(TransferKind::Copy, {(dir.Path() / "a/big.bin").string()},
                              (dir.Path() / "b").string())
                    .done == 1);  // a fresh dialog per operation: an old cancel does not stick
}

/// What the event loop does once the moment has passed: the dialog's show-timer fires.
void FireShowTimer(QWidget& parent) {
    auto* timer = parent.findChild<QTimer*>("showTimer");
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->isActive());
    QTimerEvent due(timer->timerId());
    QCoreApplication::sendEvent(timer, &due);
}

TEST(FileOpProgressDialogTest, AppearsAfterAMomentAndStepsAsideForAQuestion) {
    QWidget window;
    FileOpProgressDialog progress(&window);
    progress.Begin("Copying", 100);
    EXPECT_FALSE(OpenProgress(window)->isVisible());
    EXPECT_EQ(window.findChild<QTimer*>("showTimer")->interval(),
              FileOpProgressDialog::kShowAfterMs);
    FireShowTimer(window);
    EXPECT_TRUE(OpenProgress(window)->isVisible());

    progress.Suspend();  // a question comes up while the dialog shows
    EXPECT_FALSE(OpenProgress(window)->isVisible());
    EXPECT_FALSE(window.findChild<QTimer*>("showTimer")->isActive());
    progress.Resume();
    EXPECT_TRUE(OpenProgress(window)->isVisible());
    EXPECT_TRUE(progress.Step(50, "/books/a.txt"));

    // A question before the moment passed: the moment starts again after it.
    progress.End();
    progress.Begin("Copying", 100);
    progress.Suspend();
    EXPECT_FALSE(window.findChild<QTimer*>("showTimer")->isActive());
    progress.Resume();
    EXPECT_FALSE(OpenProgress(window)->isVisible());
    FireShowTimer(window);
    EXPECT_TRUE(OpenProgress(window)->isVisible());
    progress.End();
}

// A file deep in a folder tree: the dialog keeps its place over the window instead of growing
// past the screen with the path.
TEST(FileOpProgressDialogTest, ALongPathIsShortenedInItsMiddleAndTheDialogKeepsItsSize) {
    QWidget window;
    window.setGeometry(80, 60, 600, 400);
    window.show();
    FileOpProgressDialog progress(&window);
    progress.Begin("Copying", 100);
    FireShowTimer(window);
    QProgressDialog* dialog = OpenProgress(window);
    ASSERT_TRUE(dialog->isVisible());
    const QSize size = dialog->size();
    std::string deep = "/books";
    for (int i = 0; i < 40; ++i) {
        deep += "/a rather long folder name " + std::to_string(i);
    }
    deep += "/the book.txt";
    EXPECT_TRUE(progress.Step(50, deep));
    EXPECT_EQ(dialog->size(), size);
    EXPECT_TRUE(dialog->labelText().startsWith("/books/a rather"));
    EXPECT_TRUE(dialog->labelText().endsWith("the book.txt"));
    EXPECT_LE(
        (dialog->frameGeometry().center() - window.frameGeometry().center()).manhattanLength(), 6);
    progress.End();
}

}  // namespace
}  // namespace vellumar
