// The reading window's contents panel and its conversions by phrases, driven headless.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <functional>

#include "DeliverKey.h"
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

using testing::DeliverKey;
using testing::FakeExplorer;
using testing::ReadingFixtureState;
using testing::ScriptedBookDialogs;
using testing::TempDir;

// Processes events in slices of at most 10 ms until `done` holds or the time runs out; the result
// comes from one last call of `done`, so a condition met just as the time runs out still counts.
bool ProcessUntil(const std::function<bool()>& done, int timeoutMs = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

// Dereferences the lookup directly, so code page 936 must be known to CodePage.
const CodePage& Gbk() {
    return *CodePage::ForNumber(936);
}

// Five chapters of 80 lines each in GBK, every chapter several screens long.
std::string Novel() {
    const char* numbers[] = {"一", "二", "三", "四", "五"};
    // Each chapter is a heading and 80 lines, 81 lines in all, so the book has 405 lines; each
    // line is converted from UTF-8 to GBK bytes as it is added.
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
        // The preparation is shared by every test, so its switches and HTML flag are reset before
        // each window is built; otherwise a setting left by an earlier test would apply here.
        TextPreparation::Shared()->SetSwitches({});
        TextPreparation::Shared()->SetHtmlFlag(false);
        window = std::make_unique<TFmBook>(fixture.state, explorer, &bookDialogs);
        explorer.reading = window.get();
        window->resize(900, 700);
        window->show();
        window->Book().SetLayoutEnabled(true);
    }
    // The destructor body runs before the members are destroyed, so the fake explorer drops its
    // pointer before `window`, declared last, is destroyed first.
    ~ContentsWindowTest() override { explorer.reading = nullptr; }

    void OpenNovel() {
        // Waits for all five chapters, for the chapter scan to stop and for page division to end,
        // so that later checks do not race the background work.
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
    // Declared after `dir`, so `dir` already exists when its path is passed here.
    ReadingFixtureState fixture{dir.Path()};
    std::unique_ptr<TFmBook> window;
};

TEST_F(ContentsWindowTest, PanelKeysAndStatusBarFollowTheChapters) {
    OpenNovel();
    EXPECT_FALSE(window->Contents()->isVisible());
    EXPECT_TRUE(window->HandleKey(Qt::Key_F9, Qt::NoModifier));
    EXPECT_TRUE(window->Contents()->isVisible());
    // Checked states are only read after a refresh, which is why the refresh comes before the
    // check.
    window->RefreshOwnCommandStates();
    EXPECT_TRUE(window->Commands().Checked(kCmdContents));
    ASSERT_EQ(window->Contents()->Count(), 5);
    EXPECT_EQ(ChapterTitle(), QString::fromUtf8("第一章 头发"));

    // Ctrl+PageDown moves one chapter, from the first to the second, and the list row follows as
    // 1.
    EXPECT_TRUE(window->HandleKey(Qt::Key_PageDown, Qt::ControlModifier));
    EXPECT_EQ(ChapterTitle(), QString::fromUtf8("第二章 头发"));
    EXPECT_EQ(window->Contents()->CurrentRow(), 1);
    // Rows count from zero: row 3 is the fourth chapter.
    window->Contents()->Choose(3);
    EXPECT_EQ(ChapterTitle(), QString::fromUtf8("第四章 头发"));
    window->MenuItemClick(kCmdPreChapter);
    EXPECT_EQ(ChapterTitle(), QString::fromUtf8("第三章 头发"));
    // Plain page turns move the highlight too.
    window->HandleKey(Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End reaches the last page, in the fifth chapter; the repaint is what brings the
    // highlight to row 4.
    window->Book().repaint();
    EXPECT_EQ(window->Contents()->CurrentRow(), 4);

    window->MenuItemClick(kCmdContents);
    EXPECT_FALSE(window->Contents()->isVisible());
}

TEST_F(ContentsWindowTest, TheListKeepsTheKeysThatMoveInItAndEnterOpensTheChapter) {
    // A second file in the same folder gives the arrow keys another file to step to once the list
    // no longer takes them.
    const std::string next = dir.Write("novel2.txt", Novel()).string();
    OpenNovel();
    window->MenuItemClick(kCmdContents);
    auto* list = window->Contents()->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(window->focusWidget(), list) << "the list shown has the keys";
    const auto press = [&](int key) { ASSERT_TRUE(DeliverKey(*window, key)); };
    const auto page = [&] { return window->Book().Book().CurPage(); };

    press(Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 1);
    press(Qt::Key_End);
    EXPECT_EQ(list->currentRow(), 4);
    press(Qt::Key_Home);
    EXPECT_EQ(list->currentRow(), 0);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    // Home and then Down twice leave row 2 selected, but the book stays on page 1 and only one
    // load has happened.
    EXPECT_EQ(page(), 1) << "moving in the list is not choosing";
    EXPECT_EQ(explorer.loads, 1) << "the arrows stepped to another file";

    // Enter opens row 2, the third chapter, without showing the explorer.
    press(Qt::Key_Return);
    EXPECT_EQ(explorer.explorerShown, 0) << "Enter went back to the explorer";
    EXPECT_EQ(ChapterTitle(), QString::fromUtf8("第三章 头发"));
    const std::int64_t chapterScreen = page();
    EXPECT_GT(chapterScreen, 1);
    // The list goes on choosing while the keys that turn pages read on.
    press(Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 3);
    press(Qt::Key_PageDown);
    EXPECT_EQ(page(), chapterScreen + 1);
    EXPECT_EQ(window->Book().Title(), dir.Path().string() + "/novel.txt");
    // Hidden, the list gives the keys back to the book.
    press(Qt::Key_F9);
    press(Qt::Key_Down);
    EXPECT_EQ(window->Book().Title(), next);
}

// Chapters of 10, 100, 10 and 100 lines: a screen often begins in one chapter and shows the
// heading of the next one further down.
std::string UnevenNovel() {
    // The 10-line chapters are shorter than a screen, so a screen that begins in one of them also
    // shows the next chapter's heading.
    std::string text;
    const int lengths[] = {10, 100, 10, 100};
    for (int c = 0; c < 4; ++c) {
        text += "Chapter " + std::to_string(c + 1) + "\r\n";
        for (int i = 0; i < lengths[c]; ++i) {
            text += "line " + std::to_string(i) + "\r\n";
        }
    }
    return text;
}

TEST_F(ContentsWindowTest, TheChapterHighlightedIsTheOneTheFirstPageBeginsIn) {
    ASSERT_TRUE(explorer.OpenPath(dir.Write("uneven.txt", UnevenNovel()).string(), false));
    ASSERT_TRUE(ProcessUntil([&] {
        return window->ContentsLink()->Chapters().Size() == 4 &&
               !window->ContentsLink()->Scanning() && !window->Book().Book().Dividing();
    }));
    window->MenuItemClick(kCmdContents);
    TBookText& text = window->Book().Book();
    const std::vector<Chapter>& chapters = window->ContentsLink()->Chapters().Chapters();
    // The first screen shows chapter 1 from its top and chapter 2's heading below it.
    ASSERT_LT(chapters[1].offset, text.PageStarts(2));
    window->Book().repaint();
    EXPECT_EQ(window->Contents()->CurrentRow(), 0);
    EXPECT_EQ(ChapterTitle(), "Chapter 1");

    // A screen that begins in chapter 2 and shows chapter 3's heading further down.
    const std::int64_t screen = text.PageOfOffset(chapters[2].offset);
    window->Book().TurnPage(screen, PageMove::Absolute);
    // The screen holding chapter 3's heading begins earlier, inside chapter 2, so row 1 is the one
    // highlighted.
    ASSERT_LT(text.StartOffset(), chapters[2].offset);
    window->Book().repaint();
    EXPECT_EQ(window->Contents()->CurrentRow(), 1);
    EXPECT_EQ(ChapterTitle(), "Chapter 2");

    // Chosen from the list, chapter 3 is the one highlighted on the same screen, until the
    // reader turns the page away and back.
    window->Contents()->Choose(2);
    EXPECT_EQ(text.CurPage(), screen);
    EXPECT_EQ(window->Contents()->CurrentRow(), 2);
    EXPECT_EQ(ChapterTitle(), "Chapter 3");
    window->HandleKey(Qt::Key_PageDown, Qt::NoModifier);
    window->Book().repaint();
    window->HandleKey(Qt::Key_PageUp, Qt::NoModifier);
    window->Book().repaint();
    EXPECT_EQ(window->Contents()->CurrentRow(), 1);
}

TEST_F(ContentsWindowTest, PhraseConversionIsAViewOfTheBook) {
    OpenNovel();
    // The text is saved so it can be compared once the conversion is switched off.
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

    // Switching back to normal characters drops the view and restores the same text as before.
    window->MenuItemClick(kCmdCharNormal);
    EXPECT_FALSE(window->PhraseViewShown());
    EXPECT_TRUE(window->Book().Lines().Text() == original);
    window->RefreshOwnCommandStates();
    EXPECT_FALSE(window->Commands().Checked(kCmdPhraseFirst));
}

}  // namespace
}  // namespace vellumar
