/*
 * Drives OpenFirstWindow against a temporary file and inspects the TVMBook it creates. A readable
 * file must give a two-page book titled with its path and holding one entry per line, and page
 * keys must move the current screen. A missing path must give a null window and exactly one
 * information message.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <memory>

#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "reader/FirstWindow.h"
#include "reader/VMBook.h"

namespace vellumar {
namespace {

TEST(FirstWindowTest, OpensTheFileAsATwoPageBookAndTurnsWithKeys) {
    testing::TempDir dir;
    std::string text;
    for (int i = 0; i < 300; ++i) {
        // Each line starts with four non-ASCII bytes and ends in CR LF, so the book's 300 lines
        // must come from splitting on CR LF.
        text += "\xD6\xD0\xCE\xC4 line " + std::to_string(i) + "\r\n";
    }
    auto path = dir.Write("book.txt", text);
    // The unique_ptr deletes the window when the test ends. A null return is how OpenFirstWindow
    // reports a failed open, as the second test shows.
    std::unique_ptr<QWidget> window(OpenFirstWindow(QString::fromStdString(path.string())));
    ASSERT_NE(window, nullptr);
    auto* book = window->findChild<TVMBook*>();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->PageShows(), 2);
    EXPECT_EQ(book->Title(), path.string());
    EXPECT_EQ(book->Lines().Size(), 300u);
    EXPECT_EQ(book->Book().CurPage(), 1);

    struct Step {
        int key;
        std::int64_t page;
    };
    // PageDown, Space and Right each go one screen forward; Up, PageUp and Left each go one back.
    // The second Left, pressed at screen 1, checks that a turn before the first screen leaves
    // CurPage at 1.
    const Step steps[] = {{Qt::Key_PageDown, 2}, {Qt::Key_Space, 3},  {Qt::Key_Right, 4},
                          {Qt::Key_Up, 3},       {Qt::Key_PageUp, 2}, {Qt::Key_Left, 1},
                          {Qt::Key_Left, 1}};
    for (const Step& step : steps) {
        QKeyEvent press(QEvent::KeyPress, step.key, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &press);
        EXPECT_EQ(book->Book().CurPage(), step.page) << step.key;
    }
}

TEST(FirstWindowTest, AMissingFileIsReportedAndOpensNoWindow) {
    testing::ScriptedDialogs dialogs;
    testing::TempDir dir;
    std::string missing = (dir.Path() / "gone.txt").string();
    EXPECT_EQ(OpenFirstWindow(QString::fromStdString(missing)), nullptr);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Information");
    EXPECT_EQ(dialogs.messages[0].text, "File " + missing + " not found!");
}

}  // namespace
}  // namespace vellumar
