// Help from the reading window shows in the program's own help window, never through the
// desktop's handler for HTML: the real explorer and the real reading window.
#include <gtest/gtest.h>

#include <QTextBrowser>
#include <QUrl>
#include <vector>

#include "BothWindows.h"
#include "DeliverKey.h"
#include "explorer/UnMain.h"
#include "reader/VMBook.h"
#include "reading/BookCommands.h"
#include "reading/UnBook.h"
#include "windows/HelpViewer.h"

namespace vellumar {
namespace {

class HelpWindowTest : public testing::BothWindows {};

TEST_F(HelpWindowTest, F1InTheReadingWindowShowsTheHelpPagesInTheProgramsOwnWindow) {
    const std::string book = dir.Write("books/a.txt", "Chapter 1\r\ntext\r\n").string();
    Start();
    std::vector<QUrl> handedToDesktop;
    explorer->SetUrlOpener([&](const QUrl& url) {
        handedToDesktop.push_back(url);
        return true;
    });
    ASSERT_TRUE(explorer->OpenPath(book, true));
    ASSERT_TRUE(explorer->OpenForReading());
    WaitForPreparation();
    reading->Book().setFocus();

    ASSERT_TRUE(testing::DeliverKey(*reading, Qt::Key_F1));
    auto* viewer = explorer->findChild<HelpViewer*>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->Page().toLocalFile().endsWith(QLatin1String("help/index.html")));
    EXPECT_EQ(viewer->windowTitle(), "Vellumar Help");
    EXPECT_TRUE(viewer->Browser()->toPlainText().contains(QLatin1String("The two windows")));

    // Help > Shortcut Keys brings the same window to that page; its links stay inside it.
    reading->MenuItemClick(kCmdShortcutKeys);
    EXPECT_EQ(explorer->findChildren<HelpViewer*>().size(), 1);
    EXPECT_TRUE(viewer->Page().toLocalFile().endsWith(QLatin1String("help/KeyCmd.html")));
    EXPECT_EQ(viewer->windowTitle(), "Vellumar Shortcut Keys");
    viewer->Browser()->backward();
    EXPECT_TRUE(viewer->Page().toLocalFile().endsWith(QLatin1String("help/index.html")));
    EXPECT_TRUE(handedToDesktop.empty()) << handedToDesktop.front().toString().toStdString();
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace vellumar
