// A book named in GBK or Big5 (its file name is not UTF-8) shows its name, read as the book's
// text is, wherever the reading window shows it: the real explorer and the real reading window.
#include <gtest/gtest.h>

#include <QAction>
#include <string>
#include <vector>

#include "BothWindows.h"
#include "IconvText.h"
#include "explorer/UnMain.h"
#include "reader/VMBook.h"
#include "reading/BookCommands.h"
#include "reading/UnBook.h"

namespace vellumar {
namespace {

using test::IconvText;

struct NamedBook {
    std::string name;      ///< UTF-8
    const char* nameForm;  ///< the bytes the file system holds for it
    std::string text;      ///< UTF-8
    const char* textForm;
};

class BookNameWindowTest : public testing::BothWindows {};

TEST_F(BookNameWindowTest, ANameInGbkOrBig5ShowsInTheTitleTheHeaderTheReopenMenuAndTheFileBox) {
    const std::string simplified = "第一回　春天\r\n　　春眠不觉晓，处处闻啼鸟。夜来风雨声。\r\n";
    const std::string traditional = "第一回　春天\r\n　　春眠不覺曉，處處聞啼鳥。夜來風雨聲。\r\n";
    const std::vector<NamedBook> named = {
        {"红楼梦", "GBK", simplified, "GBK"},
        {"紅樓夢", "BIG5", traditional, "BIG5"},
        // A Unicode book says nothing about its name's bytes: the name is judged by itself.
        {"西游记", "GBK", simplified, "UTF-8"},
    };
    std::vector<std::string> paths;
    for (const NamedBook& book : named) {
        const std::string file = IconvText(book.name, book.nameForm) + ".txt";
        paths.push_back(dir.Write("books/" + file, IconvText(book.text, book.textForm)).string());
    }
    Start();

    for (std::size_t i = 0; i < named.size(); ++i) {
        SCOPED_TRACE(named[i].name);
        const std::string shown = books + named[i].name + ".txt";
        ASSERT_TRUE(explorer->OpenPath(paths[i], true));
        ASSERT_TRUE(explorer->OpenForReading());
        WaitForPreparation();
        EXPECT_EQ(reading->Book().Title(), paths[i]) << "the stored name keeps its bytes";
        EXPECT_EQ(reading->windowTitle().toStdString(), shown + " - Vellumar");
        EXPECT_EQ(reading->Book().TitleText(), shown);
        auto* newest = reading->findChild<QAction*>(QStringLiteral("Action1"));
        ASSERT_NE(newest, nullptr);
        EXPECT_EQ(newest->text().toStdString(), shown);

        reading->MenuItemClick(kCmdFileAttr);
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_TRUE(dialogs.messages.back().text.starts_with("File Name: " + shown + "\r\n"))
            << dialogs.messages.back().text;
        reading->MenuItemClick(kCmdBrowse);
    }

    // Reopening the oldest from the menu finds its file under the name's own bytes.
    ASSERT_TRUE(explorer->OpenForReading());
    WaitForPreparation();
    const std::size_t messages = dialogs.messages.size();
    auto* oldest = reading->findChild<QAction*>(QStringLiteral("Action3"));
    ASSERT_NE(oldest, nullptr);
    oldest->trigger();
    WaitForPreparation();
    EXPECT_EQ(dialogs.messages.size(), messages) << dialogs.messages.back().text;
    EXPECT_EQ(reading->Book().Title(), paths[0]);
}

}  // namespace
}  // namespace vellumar
