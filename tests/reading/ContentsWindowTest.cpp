// The reading window's contents panel and its conversions by phrases, driven headless.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <functional>

#include "FakeExplorer.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "platform/CodePage.h"
#include "reader/VMBook.h"
#include "reading/BookCommands.h"
#include "textconv/TextPreparation.h"
#include "windows/ContentsPanel.h"
#include "windows/ReadingContents.h"
#include "windows/StatusPanels.h"

namespace vellumar {
namespace {

using testing::FakeExplorer;
using testing::ReadingFixtureState;
using testing::ScriptedBookDialogs;
using testing::TempDir;

bool ProcessUntil(const std::function<bool()>& done, int timeoutMs = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

const CodePage& Gbk() {
    return *CodePage::ForNumber(936);
}

// Five chapters of 80 lines each in GBK, every chapter several screens long.
std::string Novel() {
    const char* numbers[] = {"一", "二", "三", "四", "五"};
    std::string text;
    for (const char* number : numbers) {
        text += Gbk().FromUtf8(std::string("第") + number + "章 头发\r\n");
        for (int i = 0; i < 80; ++i) {
            text += Gbk().FromUtf8("　　他的头发在风里飘着，第" + std::to_string(i) + "行。\r\n");
        }
    }
    return text;
}

class ContentsWindowTest : public ::testing::Test {
protected:
    ContentsWindowTest() {
        CodePage::SetRunning(936);
        TextPreparation::Shared()->SetSwitches({});
        TextPreparation::Shared()->SetHtmlFlag(false);
        window = std::make_unique<TFmBook>(fixture.state, explorer, &bookDialogs);
        explorer.reading = window.get();
        window->resize(900, 700);
        window->show();
        window->Book().SetLayoutEnabled(true);
    }
    ~ContentsWindowTest() override { explorer.reading = nullptr; }

    void OpenNovel() {
        ASSERT_TRUE(explorer.OpenPath(dir.Write("novel.txt", Novel()).string(), false));
        ASSERT_TRUE(ProcessUntil([&] {
            return window->ContentsLink()->Chapters().Size() == 5 &&
                   !window->ContentsLink()->Scanning() && !window->Book().Book().Dividing();
        }));
    }
    QString ChapterTitle() { return window->Status().ChapterTitle(); }

    TempDir dir;
    FakeExplorer explorer;
    ScriptedBookDialogs bookDialogs;
    ReadingFixtureState fixture{dir.Path()};
    std::unique_ptr<TFmBook> window;
};

TEST_F(ContentsWindowTest, PanelKeysAndStatusBarFollowTheChapters) {
    OpenNovel();
    EXPECT_FALSE(window->Contents()->isVisible());
    EXPECT_TRUE(window->HandleKey(Qt::Key_F9, Qt::NoModifier));
    EXPECT_TRUE(window->Contents()->isVisible());
    window->RefreshOwnCommandStates();
    EXPECT_TRUE(window->Commands().Checked(kCmdContents));
    ASSERT_EQ(window->Contents()->Count(), 5);
    EXPECT_EQ(ChapterTitle(), QString::fromUtf8("第一章 头发"));

    EXPECT_TRUE(window->HandleKey(Qt::Key_PageDown, Qt::ControlModifier));
    EXPECT_EQ(ChapterTitle(), QString::fromUtf8("第二章 头发"));
    EXPECT_EQ(window->Contents()->CurrentRow(), 1);
    window->Contents()->Choose(3);
    EXPECT_EQ(ChapterTitle(), QString::fromUtf8("第四章 头发"));
    window->MenuItemClick(kCmdPreChapter);
    EXPECT_EQ(ChapterTitle(), QString::fromUtf8("第三章 头发"));
    // Plain page turns move the highlight too.
    window->HandleKey(Qt::Key_End, Qt::ControlModifier);
    window->Book().repaint();
    EXPECT_EQ(window->Contents()->CurrentRow(), 4);

    window->MenuItemClick(kCmdContents);
    EXPECT_FALSE(window->Contents()->isVisible());
}

TEST_F(ContentsWindowTest, PhraseConversionIsAViewOfTheBook) {
    OpenNovel();
    const std::string original = window->Book().Lines().Text();
    window->MenuItemClick(kCmdPhraseFirst);  // simplified to traditional
    ASSERT_TRUE(ProcessUntil([&] { return window->PhraseViewShown(); }));
    const std::string converted = Gbk().ToUtf8(window->Book().Lines().Line(0));
    EXPECT_EQ(converted, "第一章 頭髮");
    window->RefreshOwnCommandStates();
    EXPECT_TRUE(window->Commands().Checked(kCmdPhraseFirst));
    EXPECT_FALSE(window->Commands().Checked(kCmdCharNormal));
    // The chapters are found again in the converted text.
    ASSERT_TRUE(ProcessUntil([&] { return !window->ContentsLink()->Scanning(); }));
    EXPECT_EQ(window->ContentsLink()->Chapters().Size(), 5u);

    window->MenuItemClick(kCmdCharNormal);
    EXPECT_FALSE(window->PhraseViewShown());
    EXPECT_TRUE(window->Book().Lines().Text() == original);
    window->RefreshOwnCommandStates();
    EXPECT_FALSE(window->Commands().Checked(kCmdPhraseFirst));
}

}  // namespace
}  // namespace vellumar
