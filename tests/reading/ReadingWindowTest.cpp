// The reading window driven headless through its command table, keys and mouse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include "DeliverKey.h"
#include "FakeExplorer.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "book/IdeographicSpace.h"
#include "book/WordCounter.h"
#include "platform/CodePage.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/TitleRoom.h"
#include "reader/VMBook.h"
#include "reading/BookCommands.h"
#include "reading/FindDialog.h"
#include "reading/UnEditSel.h"
#include "reading/UnGoPage.h"
#include "textconv/TextPreparation.h"
#include "windows/ContentsPanel.h"
#include "windows/StatusPanels.h"

namespace vellumar {
namespace {

using testing::FakeExplorer;
using testing::ReadAll;
using testing::ReadingFixtureState;
using testing::ScriptedBookDialogs;
using testing::ScriptedDialogs;
using testing::TempDir;

std::string NumberedText(int lines, const std::string& word = "line") {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += word + " " + std::to_string(i) + " \xD6\xD0\xCE\xC4\r\n";  // 中文
    }
    return text;
}

// TextPreparation is one shared object for the whole process, so a decoding switch, the HTML flag
// or a running preparation set by one test would carry into the next. The constructor and the case
// loop in OnlyAPlainTextFileIsSavedInPlace clear all three here.
void ResetPreparation() {
    const auto& preparation = TextPreparation::Shared();
    preparation->SetSwitches({});
    preparation->SetHtmlFlag(false);
    preparation->SetPrepRunning(false);
}

// Each test gets a fresh temporary directory, scripted message and book dialogs, a fake explorer
// and a shown reading window wired to them. Tests drive the window through MenuItemClick,
// HandleKey, Press and the mouse helpers. They then check the book model, the command table and
// what the fakes recorded.
class ReadingWindowTest : public ::testing::Test {
protected:
    // The running code page is set before SetUp builds the window, so the window and every book
    // opened in it start under code page 936. The word-count test switches it and sets it back at
    // its end.
    ReadingWindowTest() {
        CodePage::SetRunning(936);
        ResetPreparation();
    }

    void SetUp() override { MakeWindow(); }

    // Clearing explorer.reading before the reset means the explorer never points at a destroyed
    // window. The window is built from fixture.state, so tests that change the stored bounds,
    // bookmax or the settings call this again to start a fresh run that reads them. Layout is
    // turned on after show so pages are laid out at the 900x700 size.
    void MakeWindow() {
        explorer.reading = nullptr;
        window.reset();
        window = std::make_unique<TFmBook>(fixture.state, explorer, &bookDialogs);
        explorer.reading = window.get();
        window->resize(900, 700);
        window->show();
        window->Book().SetLayoutEnabled(true);
    }

    std::string WriteBook(const std::string& name, const std::string& text) {
        return dir.Write(name, text).string();
    }

    // The book is opened through the explorer, as a user's open would be. EXPECT_TRUE is used
    // because gtest's ASSERT macros only compile in functions returning void; a failed open is
    // reported and the test runs on.
    std::string OpenBook(const std::string& name, const std::string& text) {
        const std::string path = WriteBook(name, text);
        EXPECT_TRUE(explorer.OpenPath(path, false));
        return path;
    }

    // Text is the book model, which holds pages, search hits and marks. BookText is the text of
    // its current lines joined, line ends included.
    TBookText& Text() { return window->Book().Book(); }
    std::string BookText() { return window->Book().Lines().Text(); }

    /// Edits the screen through the edit dialog, accepting `bytes`.
    void AcceptEdit(const std::string& bytes) {
        // The lambda copies `bytes` because it runs later, when the edit command opens the dialog.
        // Marking the memo modified matters: ACancelledSecondEditKeepsTheFirstUnsavedOne shows
        // that OK on an unmodified memo leaves the book text as it was.
        bookDialogs.editSel = [bytes](TFmEditSel& dialog) {
            dialog.SetBytes(bytes);
            dialog.Memo()->document()->setModified(true);
            return true;
        };
        window->MenuItemClick(kCmdEdit);
    }

    // The key goes through DeliverKey, so it reaches whichever widget has focus, as a real key
    // would, and is not fed straight to HandleKey. An ASSERT failure here returns only from this
    // helper; the test records the failure and runs on.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ASSERT_TRUE(testing::DeliverKey(*window, key, modifiers));
    }

    // Builds a left-button event at a point local to the book view, with its global position
    // mapped from it. A release carries no held buttons and every other type carries the left one,
    // because Qt reports the button state as it stands after the event. sendEvent delivers
    // synchronously, so results can be checked on the next line.
    void Mouse(QEvent::Type type, int x, int y) {
        TVMBook& book = window->Book();
        QPointF at(x, y);
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, book.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&book, &event);
    }
    // Replays the order Qt uses for a real double click: press, release, double click, release.
    // The move first lets the view know the pointer position before the press.
    void DoubleClick(int x, int y) {
        Mouse(QEvent::MouseMove, x, y);
        Mouse(QEvent::MouseButtonPress, x, y);
        Mouse(QEvent::MouseButtonRelease, x, y);
        Mouse(QEvent::MouseButtonDblClick, x, y);
        Mouse(QEvent::MouseButtonRelease, x, y);
    }

    // Members are built in declaration order, so dir must come before fixture, which is built from
    // dir.Path().
    TempDir dir;
    ScriptedDialogs messages;
    FakeExplorer explorer;
    ScriptedBookDialogs bookDialogs;
    ReadingFixtureState fixture{dir.Path()};
    // Declared last, the window is destroyed first, before the explorer and the dialogs it refers
    // to.
    std::unique_ptr<TFmBook> window;
};

TEST_F(ReadingWindowTest, MenusCarryTheCaptionsInOrder) {
    QStringList titles;
    for (QAction* menu : window->MenuBar()->actions()) {
        titles << menu->text();
    }
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Page", "&Speed", "F&avorite",
                                   "&Tools", "&Help"}));
    QStringList file;
    // Separators are written as "-" so the expected list shows where the menu is divided. The
    // captions keep their padding spaces and accelerator text, because the test compares the full
    // strings.
    for (QAction* action : window->MenuBar()->actions().constFirst()->menu()->actions()) {
        file << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(file,
              (QStringList{"&Open File              CTRL+O", "Open Clip&board    CTRL+V", "&Save",
                           "S&ave As...            CTRL+S", "&View File               CTRL+W",
                           "File Att&r", "-", "&Pre File                 CTRL+P",
                           "&Next File               CTRL+N", "-", "Reopen", "-", "&Exit"}));
    EXPECT_EQ(window->Commands().Caption(kCmdSpeedRun), "Speed Read S&tart        CTRL+G");
    // The Speed Run caption follows the timer state only after RefreshOwnCommandStates. The timer
    // is turned off at the end so it does not keep running into teardown.
    window->Book().SetTimerEnabled(true);
    window->RefreshOwnCommandStates();
    EXPECT_EQ(window->Commands().Caption(kCmdSpeedRun), "Speed Read S&top          CTRL+G");
    window->Book().SetTimerEnabled(false);
}

TEST_F(ReadingWindowTest, CommandsOfOtherWindowsGoToTheExplorerUnlessNotBuiltYet) {
    // These four are always forwarded: explorer.executed below holds them in click order.
    for (int tag : {kCmdExit, kCmdAbout, kCmdHelp, kCmdLicense}) {
        window->MenuItemClick(tag);
    }
    // The explorer does not list these as available, so each click is dropped and the command
    // stays disabled; none of them appears in explorer.executed.
    for (int tag : {kCmdOptions, kCmdSpeedOptions, kCmdNewCard, kCmdUseBookmark, kCmdAddFavorite}) {
        window->MenuItemClick(tag);
        EXPECT_FALSE(window->Commands().Enabled(tag)) << tag;
    }
    EXPECT_EQ(explorer.executed, (std::vector<int>{kCmdExit, kCmdAbout, kCmdHelp, kCmdLicense}));
    // Once the part behind a command is there, the command is forwarded like any other.
    explorer.available.insert(kCmdNewCard);
    window->MenuItemClick(kCmdNewCard);
    EXPECT_TRUE(window->Commands().Enabled(kCmdNewCard));
    EXPECT_EQ(explorer.executed.back(), kCmdNewCard);
    // HandleKey returns false for a key with no command, so the key can go on to other handlers.
    EXPECT_FALSE(window->HandleKey(Qt::Key_A, Qt::ControlModifier));  // no command, not taken
}

TEST_F(ReadingWindowTest, PageCommandsAndKeysTurnScreens) {
    OpenBook("long.txt", NumberedText(600));
    ASSERT_GT(Text().PageCount(), 4);
    // The book opens on screen 1. Space turns forward and Shift+Space turns back, Ctrl+End goes to
    // the last screen, and the menu commands are checked against the same screen numbers.
    window->MenuItemClick(kCmdNextPage);
    EXPECT_EQ(Text().CurPage(), 2);
    window->HandleKey(Qt::Key_Space, Qt::NoModifier);
    EXPECT_EQ(Text().CurPage(), 3);
    window->HandleKey(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(Text().CurPage(), 2);
    window->HandleKey(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Text().CurPage(), Text().PageCount());
    window->MenuItemClick(kCmdFirstPage);
    EXPECT_EQ(Text().CurPage(), 1);
    window->MenuItemClick(kCmdLastPage);
    EXPECT_EQ(Text().CurPage(), Text().PageCount());
    window->MenuItemClick(kCmdPrePage);
    EXPECT_EQ(Text().CurPage(), Text().PageCount() - 1);
}

TEST_F(ReadingWindowTest, PlainHomeAndEndGoToTheFirstAndLastScreen) {
    OpenBook("long.txt", NumberedText(600));
    // Plain Home and End are sent as real key events to the focused book view, not through
    // HandleKey.
    window->Book().setFocus();
    Press(Qt::Key_End);
    EXPECT_EQ(Text().CurPage(), Text().PageCount());
    Press(Qt::Key_Home);
    EXPECT_EQ(Text().CurPage(), 1);
}

TEST_F(ReadingWindowTest, WithAMenuOpenTheArrowsWalkTheMenusAndTurnNoPage) {
    OpenBook("long.txt", NumberedText(600));
    window->MenuItemClick(kCmdNextPage);
    QMenuBar* bar = window->MenuBar();
    const QList<QAction*> menus = bar->actions();
    // Making Edit the active menu-bar action opens its popup, and the ASSERT makes sure one is
    // open before keys are sent to it.
    bar->setActiveAction(menus[1]);  // Edit
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);

    Press(Qt::Key_Right);
    EXPECT_EQ(bar->activeAction(), menus[2]);
    Press(Qt::Key_Left);
    Press(Qt::Key_Left);
    EXPECT_EQ(bar->activeAction(), menus[0]);
    EXPECT_EQ(Text().CurPage(), 2) << "the arrows turned a page behind the menu";
    // A count of 1 is the OpenBook load alone, so the arrows also did not step to another file.
    EXPECT_EQ(explorer.loads, 1) << "a file was stepped to";
    // Popups are closed in a loop, since closing one popup can leave another one active.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }

    // A menu bar left with the keys (Esc in a menu) walks with the arrows and leaves with Esc;
    // the window's other keys still work.
    bar->setFocus();
    Press(Qt::Key_Left);
    Press(Qt::Key_Escape);
    EXPECT_EQ(Text().CurPage(), 2);
    EXPECT_EQ(explorer.minimized, 0);
    Press(Qt::Key_F9);
    EXPECT_TRUE(window->Contents()->isVisibleTo(window.get()));
}

TEST_F(ReadingWindowTest, UpAndDownStepThroughTheFilesNotThePages) {
    const std::string first = WriteBook("a.txt", NumberedText(600, "alpha"));
    WriteBook("b.zip", "PK");
    const std::string third = WriteBook("c.txt", NumberedText(5, "gamma"));
    ASSERT_TRUE(explorer.OpenPath(first, false));
    // The flag is set so the test can show that stepping to another file clears it.
    explorer.flags.dialogShown = true;
    // Down moves from a.txt to c.txt, passing over b.zip, and the new file opens on screen 1.
    window->HandleKey(Qt::Key_Down, Qt::NoModifier);
    EXPECT_FALSE(explorer.flags.dialogShown);
    EXPECT_EQ(window->Book().Title(), third);
    EXPECT_EQ(Text().CurPage(), 1);
    window->HandleKey(Qt::Key_Down, Qt::NoModifier);  // the last file: nothing happens
    EXPECT_EQ(window->Book().Title(), third);
    window->HandleKey(Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(window->Book().Title(), first);
    // Stepping does not make recent files.
    EXPECT_EQ(window->Recent().Entries(), (std::vector<std::string>{first}));
}

// With two pages shown per screen, the total is twice the screen count; for example 40 screens
// show "Tot Pages:80". Once the Two Pages command turns it off, one page is shown and the total
// equals the screen count.
TEST_F(ReadingWindowTest, TotalPagesCountPagesNotScreens) {
    OpenBook("long.txt", NumberedText(600));
    const std::int64_t screens = Text().PageCount();
    EXPECT_EQ(window->Status().Text(6), QString("Tot Pages:%1").arg(screens * 2));
    EXPECT_EQ(window->Status().Text(5), "3 MS");
    window->MenuItemClick(kCmdTwoPages);
    EXPECT_EQ(window->Book().PageShows(), 1);
    EXPECT_FALSE(window->Commands().Checked(kCmdTwoPages));
    EXPECT_EQ(window->Status().Text(6), QString("Tot Pages:%1").arg(Text().PageCount()));
}

TEST_F(ReadingWindowTest, ADoubleClickInATurnZoneTurnsOneScreenElsewhereBrowses) {
    OpenBook("long.txt", NumberedText(600));
    // Five pixels in from the right edge lies in a turn zone. A quarter of the width, used below,
    // does not.
    const int right = window->Book().width() - 5;
    const int middleY = window->Book().height() / 2;
    DoubleClick(right, middleY);
    EXPECT_EQ(Text().CurPage(), 2);
    EXPECT_EQ(explorer.explorerShown, 0);

    DoubleClick(window->Book().width() / 4, middleY);
    EXPECT_EQ(Text().CurPage(), 2);
    // A double click outside the zones browses: the explorer is shown once, the book's state is
    // saved once, reading is marked inactive and the window hides.
    EXPECT_EQ(explorer.explorerShown, 1);
    EXPECT_EQ(explorer.savedStates.size(), 1u);
    EXPECT_FALSE(fixture.state.readingActive);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ReadingWindowTest, FullScreenRoundTripKeepsTheNormalBounds) {
    window->resize(700, 500);
    window->move(40, 30);
    // The normal bounds are recorded before full screen, and all later checks compare against
    // them.
    const QRect before(window->pos(), window->size());
    window->MenuItemClick(kCmdFullScreen);
    EXPECT_TRUE(window->FullScreen());
    EXPECT_TRUE(window->Commands().Checked(kCmdFullScreen));
    EXPECT_TRUE(window->ControlBar()->isHidden());
    EXPECT_TRUE(window->Status().isHidden());
    EXPECT_EQ(window->NormalBounds(), before);
    // Asking for the mode already in force must not record the full-screen geometry as the normal
    // bounds.
    window->SetFullScreen(true);  // the state in force: nothing happens
    EXPECT_EQ(window->NormalBounds(), before);

    GeneralSettings stored;
    // Even while in full screen, the stored state keeps the normal bounds, with bookmax marking
    // that full screen was on.
    window->StoreWindowState(stored);
    EXPECT_TRUE(stored.bookmax);
    EXPECT_EQ(QRect(stored.bookleft, stored.booktop, stored.bookwidth, stored.bookheight), before);

    window->MenuItemClick(kCmdFullScreen);
    EXPECT_FALSE(window->FullScreen());
    EXPECT_EQ(QRect(window->pos(), window->size()), before);
    EXPECT_TRUE(window->ControlBar()->isVisible());
    EXPECT_TRUE(window->Status().isVisible());
    window->StoreWindowState(stored);
    EXPECT_FALSE(stored.bookmax);
    EXPECT_EQ(QRect(stored.bookleft, stored.booktop, stored.bookwidth, stored.bookheight), before);
}

TEST_F(ReadingWindowTest, StartingInFullScreenStoresTheBoundsReadFromTheSettings) {
    // The bookmax flag and the bounds are written into the settings before MakeWindow, so the new
    // window starts in full screen and takes these as its normal bounds.
    fixture.state.general.bookmax = true;
    fixture.state.general.bookleft = 20;
    fixture.state.general.booktop = 25;
    fixture.state.general.bookwidth = 640;
    fixture.state.general.bookheight = 480;
    MakeWindow();
    EXPECT_TRUE(window->FullScreen());
    GeneralSettings stored;
    window->StoreWindowState(stored);  // exit without ever leaving full screen
    EXPECT_EQ(QRect(stored.bookleft, stored.booktop, stored.bookwidth, stored.bookheight),
              QRect(20, 25, 640, 480));
    window->MenuItemClick(kCmdFullScreen);
    EXPECT_EQ(window->size(), QSize(640, 480));
}

TEST_F(ReadingWindowTest, BoundsLeftOffEveryScreenComeBackOnOne) {
    // Coordinates far outside any screen. The window must move its normal bounds so they overlap
    // at least one screen's available area, whatever screens the test machine has.
    fixture.state.general.bookleft = 30000;
    fixture.state.general.booktop = -30000;
    MakeWindow();
    bool onScreen = false;
    for (const QScreen* screen : QGuiApplication::screens()) {
        onScreen = onScreen || screen->availableGeometry().intersects(window->NormalBounds());
    }
    EXPECT_TRUE(onScreen);
}

TEST_F(ReadingWindowTest, InFullScreenTheBarsShowAtTheEdges) {
    window->MenuItemClick(kCmdFullScreen);
    // TrackBarsAt takes a height in window coordinates. The top row shows the control bar and the
    // bottom row the status bar; the middle hides whichever bar was shown.
    window->TrackBarsAt(0);
    EXPECT_TRUE(window->ControlBar()->isVisible());
    window->TrackBarsAt(window->height() / 2);
    EXPECT_TRUE(window->ControlBar()->isHidden());
    window->TrackBarsAt(window->height() - 1);
    EXPECT_TRUE(window->Status().isVisible());
    window->TrackBarsAt(window->height() / 2);
    EXPECT_TRUE(window->Status().isHidden());
    // Turning off the status bar command means the bottom edge no longer brings the status bar
    // back in full screen.
    window->MenuItemClick(kCmdStatusBar);  // unchecked: the bottom edge shows nothing
    window->TrackBarsAt(window->height() - 1);
    EXPECT_TRUE(window->Status().isHidden());
}

// The centre of `window`'s frame is that of `over`'s, within the frame of a window not shown
// yet, which is only estimated.
void ExpectCentredOver(const QWidget& window, const QWidget& over) {
    // A Manhattan distance of 10 allows for the estimated frame. An offset of (6, 4) passes at 10,
    // and (8, 5) fails at 13.
    const QPoint offset = window.frameGeometry().center() - over.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 10)
        << window.windowTitle().toStdString() << " is off by " << offset.x() << ", " << offset.y();
}

void ExpectTitleWhole(const QWidget& window) {
    // TitleBarWidth gives the width the title needs in the given font, so a narrower window would
    // cut the title off.
    EXPECT_GE(window.width(), TitleBarWidth(window.windowTitle(), window.font()))
        << window.windowTitle().toStdString();
}

TEST_F(ReadingWindowTest, DialogsOpenCentredOverTheWindowWithTheirTitlesWhole) {
    OpenBook("find.txt", NumberedText(600));
    window->setGeometry(60, 40, 620, 460);
    window->MenuItemClick(kCmdFind);
    FindDialog& find = *window->Finder();
    ExpectCentredOver(find, *window);
    ExpectTitleWhole(find);
    find.reject();
    // Reopened after the window moved, it opens over it again.
    window->move(120, 90);
    window->MenuItemClick(kCmdFind);
    ExpectCentredOver(find, *window);

    // The scripted edit dialog checks its own placement while it is open and returns false, so the
    // book is left unedited.
    bookDialogs.editSel = [&](TFmEditSel& edit) {
        ExpectCentredOver(edit, *window);
        ExpectTitleWhole(edit);
        return false;
    };
    window->MenuItemClick(kCmdEdit);
    EXPECT_EQ(bookDialogs.editRuns, 1);

    // The message that a search found nothing, in a real message box.
    QtDialogs real;
    // A real QtDialogs is swapped in so the not-found message is a real QMessageBox that can be
    // measured; the scripted one is put back afterwards.
    SetDialogs(&real);
    int boxWidth = 0;
    QString boxText;
    QString boxTitle;
    // RequestFindNext blocks inside the message box's modal loop. The zero-delay timer fires
    // inside that loop, reads the box, then closes it. If no box appears, the fields stay empty
    // and the checks below fail.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxWidth = box->width();
            boxText = box->text();
            boxTitle = box->windowTitle();
            box->done(QMessageBox::Ok);
        }
    });
    find.SetFindText(QStringLiteral("not in the book"));
    find.RequestFindNext();
    SetDialogs(&messages);
    EXPECT_EQ(boxText, "String not found!");
    EXPECT_EQ(boxTitle, "Information");
    EXPECT_GE(boxWidth, TitleBarWidth(boxTitle, QApplication::font()));
}

TEST_F(ReadingWindowTest, FindShowsHitsAndSaysWhenThereIsNone) {
    std::string text = NumberedText(600);
    text += "needle at the end\r\n";
    OpenBook("find.txt", text);
    window->MenuItemClick(kCmdFind);
    ASSERT_NE(window->Finder(), nullptr);
    EXPECT_TRUE(window->Finder()->isVisible());
    EXPECT_TRUE(explorer.flags.dialogShown);
    window->Finder()->SetFindText("line 1 ");
    window->Finder()->RequestFindNext();
    EXPECT_EQ(Text().FoundOffset(), 14);
    window->HandleKey(Qt::Key_F3, Qt::NoModifier);  // nothing after the first "line 1 "
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages.back().text, "String not found!");
    EXPECT_EQ(messages.messages.back().caption, "Information");
    EXPECT_EQ(Text().FoundOffset(), 14);  // the previous hit stays

    window->Finder()->SetFindText("needle");
    window->Finder()->RequestFindNext();
    // The needle is in the last line, so the search turns to the last screen and flags the hit as
    // on the shown page.
    EXPECT_EQ(Text().CurPage(), Text().PageCount());
    EXPECT_TRUE(Text().FoundOnPage());

    // Closing the dialog makes the next search start at the visible screen again.
    window->Finder()->reject();
    EXPECT_TRUE(window->FirstSearch());
    window->MenuItemClick(kCmdFirstPage);
    window->Finder()->SetFindText("line 3");
    window->Finder()->RequestFindNext();
    EXPECT_EQ(Text().FoundOffset(), static_cast<std::int64_t>(text.find("line 3") + 1));
}

TEST_F(ReadingWindowTest, GoToPageCountsFromTheFirstOrTheCurrentPage) {
    OpenBook("long.txt", NumberedText(900));
    ASSERT_GE(Text().PageCount(), 4);
    bookDialogs.goPage = [](TFmGoPage& dialog) {
        dialog.SetFromFirstPage(true);
        dialog.SetPageNumber(5);
        return true;
    };
    window->MenuItemClick(kCmdGotoPage);
    // Page 5 counted from the first page falls on screen 3 when two pages show per screen. The
    // dialog's total shows twice the screen count.
    EXPECT_EQ(Text().CurPage(), 3);
    EXPECT_EQ(window->GoPageDialog()->TotalText(),
              QString("Tot Pages:  %1").arg(Text().PageCount() * 2));
    bookDialogs.goPage = [](TFmGoPage& dialog) {
        dialog.SetFromFirstPage(false);
        dialog.SetPageNumber(1);
        return true;
    };
    // Counted from the current page, 1 moves from screen 3 to screen 4. A dialog that returns
    // false leaves the screen where it is.
    window->MenuItemClick(kCmdGotoPage);
    EXPECT_EQ(Text().CurPage(), 4);
    bookDialogs.goPage = [](TFmGoPage&) { return false; };
    window->MenuItemClick(kCmdGotoPage);
    EXPECT_EQ(Text().CurPage(), 4);
}

TEST_F(ReadingWindowTest, SaveWritesTheEditedTextWithTheFilesOwnLineEndsToItsOwnFile) {
    const std::string path = OpenBook("edit.txt", "first\nsecond\n");
    // Save stays disabled until the text is edited and the command states are refreshed.
    EXPECT_FALSE(window->Commands().Enabled(kCmdSave));
    AcceptEdit("changed\r\nlines");
    EXPECT_TRUE(explorer.flags.textModified);
    window->RefreshOwnCommandStates();
    ASSERT_TRUE(window->Commands().Enabled(kCmdSave));
    EXPECT_TRUE(window->Commands().Visible(kCmdSave));
    window->MenuItemClick(kCmdSave);
    // The file used LF ends, so the CRLFs of the edit are written as LF, and the last line is
    // given an ending too: "changed\r\nlines" becomes "changed\nlines\n".
    EXPECT_EQ(ReadAll(path), "changed\nlines\n");
    EXPECT_FALSE(explorer.flags.textModified);
    EXPECT_FALSE(window->Commands().Enabled(kCmdSave));
}

TEST_F(ReadingWindowTest, SaveAsWritesTheShownTextAndOpensTheNewFile) {
    const std::string path = OpenBook("page.htm", "a\r\nb\r\n");
    const std::string target = (dir.Path() / "saved.txt").string();
    bookDialogs.saveAnswer = target;
    window->MenuItemClick(kCmdSaveAs);
    // Save As proposes the book's own name with a .txt extension in the same folder. The file
    // written keeps the shown CRLF ends, and is then opened and put first in the recent list.
    EXPECT_EQ(bookDialogs.lastProposal, (dir.Path() / "page.txt").string());
    EXPECT_EQ(ReadAll(target), "a\r\nb\r\n");
    EXPECT_EQ(explorer.opened.back(), target);
    EXPECT_EQ(window->Recent().Entries().front(), target);
}

TEST_F(ReadingWindowTest, OnlyAPlainTextFileIsSavedInPlace) {
    struct Case {
        const char* name;
        std::function<void()> setup;
    };
    const std::string htm = WriteBook("doc.htm", "<p>x</p>\r\n");
    const std::string txt = WriteBook("plain.txt", "x\r\n");
    // Each case reaches a book that is not a plain text file read as is: a converted document, a
    // file shown through a decoding, and clipboard text. The edit must then stay unsaved through
    // both Save and Save As.
    const std::vector<Case> cases = {
        {"converted document", [&] { ASSERT_TRUE(explorer.OpenPath(htm, false)); }},
        {"decoding in force",
         [&] {
             ASSERT_TRUE(explorer.OpenPath(txt, false));
             window->MenuItemClick(kCmdDecodeQp);
         }},
        {"clipboard text",
         [&] {
             QGuiApplication::clipboard()->setText("from the clipboard");
             window->MenuItemClick(kCmdOpenClipboard);
         }},
    };
    for (const Case& c : cases) {
        // The decoding case sets a shared switch, so the preparation is cleared before every case
        // and once more at the end.
        ResetPreparation();
        c.setup();
        const std::string before = ReadAll(htm) + ReadAll(txt);
        AcceptEdit("edited");
        window->RefreshOwnCommandStates();
        EXPECT_FALSE(window->Commands().Enabled(kCmdSave)) << c.name;
        // Saving on the way out goes through Save As; cancelling it keeps the edit.
        messages.messageAnswers = {MsgResult::Yes};
        bookDialogs.saveAnswer.reset();
        EXPECT_FALSE(window->QuerySaveModified()) << c.name;
        EXPECT_TRUE(explorer.flags.textModified) << c.name;
        EXPECT_EQ(ReadAll(htm) + ReadAll(txt), before) << c.name;
        // The flag is cleared by hand so the next case starts without an unsaved edit.
        explorer.flags.textModified = false;
    }
    ResetPreparation();
}

TEST_F(ReadingWindowTest, CommandsThatReplaceTheTextAskFirstAndCancelChangesNothing) {
    const std::string other = WriteBook("other.txt", "other book\r\n");
    OpenBook("book.txt", NumberedText(50));
    window->AddRecentFile(other);
    QGuiApplication::clipboard()->setText("clipboard text");
    const std::vector<int> tags = {kCmdRefresh,  kCmdOpenClipboard, kCmdDecodeMime,
                                   kCmdGbToBig5, kCmdHtmlFile,      kCmdOpenFile,
                                   kCmdPreFile,  kCmdNextFile,      kCmdBrowse};
    AcceptEdit("edited text");
    const std::string edited = BookText();
    // An open answer is given so Open File would have a file to load if it went past the prompt,
    // and the check would then catch it.
    bookDialogs.openAnswer = other;
    for (int tag : tags) {
        messages.messages.clear();
        // Every command here must ask exactly once. Cancel must leave the edited text and the
        // modified flag as they were.
        messages.messageAnswers = {MsgResult::Cancel};
        window->MenuItemClick(tag);
        ASSERT_EQ(messages.messages.size(), 1u) << tag;
        EXPECT_EQ(messages.messages[0].text, "Current file modified, save it?");
        EXPECT_EQ(BookText(), edited) << tag;
        EXPECT_TRUE(explorer.flags.textModified) << tag;
    }
    messages.messageAnswers = {MsgResult::Cancel};
    window->OpenRecentFile(1);
    EXPECT_EQ(BookText(), edited);
    window->RefreshOwnCommandStates();
    // None of the cancelled decoding commands took effect. The normal decoding and character set
    // stay checked, base64 stays off, the explorer was not shown and only the first load happened.
    EXPECT_TRUE(window->Commands().Checked(kCmdDecodeNormal));
    EXPECT_FALSE(window->Commands().Checked(kCmdDecodeMime));
    EXPECT_TRUE(window->Commands().Checked(kCmdCharNormal));
    EXPECT_EQ(TextPreparation::Shared()->Switches().base64, false);
    EXPECT_EQ(explorer.explorerShown, 0);
    EXPECT_EQ(explorer.loads, 1);

    // No: the edit is dropped and the command goes on.
    messages.messageAnswers = {MsgResult::No};
    window->MenuItemClick(kCmdRefresh);
    EXPECT_FALSE(explorer.flags.textModified);
    EXPECT_EQ(explorer.rereads, 1);
}

TEST_F(ReadingWindowTest, ACancelledSecondEditKeepsTheFirstUnsavedOne) {
    OpenBook("book.txt", "one\r\ntwo\r\n");
    AcceptEdit("first edit");
    ASSERT_TRUE(explorer.flags.textModified);
    bookDialogs.editSel = [](TFmEditSel&) { return false; };
    window->MenuItemClick(kCmdEdit);
    EXPECT_TRUE(explorer.flags.textModified);
    // OK without marking the memo modified keeps the first edit; the second edit does not replace
    // it.
    bookDialogs.editSel = [](TFmEditSel&) { return true; };  // OK without a change
    window->MenuItemClick(kCmdEdit);
    EXPECT_TRUE(explorer.flags.textModified);
    EXPECT_EQ(BookText(), "first edit\r\n");
}

TEST_F(ReadingWindowTest, TheEditDialogGetsTheScreenAndGivesBackItsBytes) {
    // A lone lead byte must pass through unchanged both to the dialog and back into the book.
    OpenBook("book.txt", "a\xD6\r\nb\r\n");  // a lead byte without its trail byte
    std::string shown;
    bookDialogs.editSel = [&shown](TFmEditSel& dialog) {
        shown = dialog.Bytes();
        dialog.Memo()->document()->setModified(true);
        return true;
    };
    window->MenuItemClick(kCmdEdit);
    EXPECT_EQ(shown, "a\xD6\r\nb\r\n");
    EXPECT_EQ(BookText(), "a\xD6\r\nb\r\n");
}

TEST_F(ReadingWindowTest, TheClipboardBookIsNeverRememberedAsAFile) {
    const std::string path = OpenBook("book.txt", NumberedText(30));
    // A mark is added to the file book so the test can show that the clipboard book starts without
    // it.
    Text().MarkEntries().push_back("5=0?3?penmark");
    QGuiApplication::clipboard()->setText(QString::fromUtf8("剪贴板 text"));
    window->MenuItemClick(kCmdOpenClipboard);
    // The file book's state is saved once, before the clipboard text replaces it.
    EXPECT_EQ(explorer.savedStates, (std::vector<std::string>{path}));  // saved before leaving
    EXPECT_TRUE(explorer.flags.clipboardBook);
    EXPECT_EQ(window->Book().Title(), "View Clipboard");
    EXPECT_TRUE(Text().MarkEntries().empty());
    // The clipboard text is converted to the running code page and given a CRLF end. The recent
    // list and the explorer's current file still name the file book.
    EXPECT_EQ(BookText(), CodePage::Running().FromUtf8("剪贴板 text") + "\r\n");
    EXPECT_EQ(window->Recent().Entries(), (std::vector<std::string>{path}));
    EXPECT_EQ(explorer.CurrentFile(), path);

    // A second clipboard open saves nothing: the clipboard book is never saved as a file.
    window->MenuItemClick(kCmdOpenClipboard);  // again: there is no file book to save
    EXPECT_EQ(explorer.savedStates.size(), 1u);
}

TEST_F(ReadingWindowTest, RecentFilesReopenFromTheMenuAndAMissingOneStays) {
    const std::string a = OpenBook("a.txt", "a\r\n");
    const std::string b = OpenBook("b.txt", "b\r\n");
    const std::string gone = dir.Path().string() + "/gone.txt";
    window->AddRecentFile(gone);
    // The recent list keeps the newest entry first, so adding gone puts it before b and a.
    EXPECT_EQ(window->Recent().Entries(), (std::vector<std::string>{gone, b, a}));
    // The index counts from zero: in {gone, b, a}, 2 is a, and opening it moves a to the front.
    window->OpenRecentFile(2);
    EXPECT_EQ(window->Book().Title(), a);
    EXPECT_EQ(window->Recent().Entries(), (std::vector<std::string>{a, gone, b}));
    // Index 1 is now gone. The missing file gives a not-found message, and the list and the open
    // book stay as they were.
    window->OpenRecentFile(1);
    EXPECT_EQ(messages.messages.back().text, "File " + gone + " not found!");
    EXPECT_EQ(window->Recent().Entries(), (std::vector<std::string>{a, gone, b}));
    EXPECT_EQ(window->Book().Title(), a);

    ASSERT_TRUE(window->SaveRecentFiles(*fixture.state.settings));
    // The list is saved to the settings, and a new window reads it back in the same order.
    MakeWindow();  // a new run reads section "mru"
    EXPECT_EQ(window->Recent().Entries(), (std::vector<std::string>{a, gone, b}));
}

TEST_F(ReadingWindowTest, ReDecodingWaitsForAPreparationToEnd) {
    OpenBook("book.txt", "SGVsbG8=\r\n");
    // While a preparation is marked running, the decoding commands are disabled, and a click on
    // one changes nothing.
    TextPreparation::Shared()->SetPrepRunning(true);
    window->RefreshOwnCommandStates();
    for (int tag : {kCmdDecodeMime, kCmdHtmlFile, kCmdBig5ToGb}) {
        EXPECT_FALSE(window->Commands().Enabled(tag)) << tag;
    }
    window->MenuItemClick(kCmdDecodeMime);
    EXPECT_EQ(BookText(), "SGVsbG8=\r\n");
    TextPreparation::Shared()->SetPrepRunning(false);
    // Once the preparation ends, the MIME decoding turns the base64 line into "Hello", and Normal
    // gives back the raw text.
    window->MenuItemClick(kCmdDecodeMime);
    EXPECT_EQ(BookText(), "Hello\r\n");
    window->RefreshOwnCommandStates();
    EXPECT_TRUE(window->Commands().Checked(kCmdDecodeMime));
    EXPECT_FALSE(window->Commands().Checked(kCmdDecodeNormal));
    window->MenuItemClick(kCmdDecodeNormal);
    EXPECT_EQ(BookText(), "SGVsbG8=\r\n");
}

TEST_F(ReadingWindowTest, TheOptionsPrepareTheTextAgainAndEmptyTheRecentList) {
    const std::string path = OpenBook("book.txt", "SGVsbG8=\r\n");
    window->MenuItemClick(kCmdDecodeMime);
    ASSERT_EQ(BookText(), "Hello\r\n");
    TextPreparation::Shared()->SetPrepRunning(true);
    // PrepareTextAgain refuses while a preparation is running. Afterwards it keeps the MIME
    // decoding chosen above.
    EXPECT_FALSE(window->PrepareTextAgain());
    TextPreparation::Shared()->SetPrepRunning(false);
    EXPECT_TRUE(window->PrepareTextAgain());
    EXPECT_EQ(BookText(), "Hello\r\n") << "the chosen decoding stays";

    ASSERT_EQ(window->Recent().Entries(), std::vector<std::string>{path});
    // Erasing the "mru" section and reloading empties the list, even though path was open.
    fixture.state.settings->File().EraseSection("mru");
    window->ReloadRecentFiles(*fixture.state.settings);
    EXPECT_TRUE(window->Recent().Entries().empty());
}

TEST_F(ReadingWindowTest, FileInformationCountsTheCodePagesFullWidthSpace) {
    struct Case {
        int codePage;
        std::string text;
        std::int64_t words;
    };
    // "中 文" with the code page's ideographic space between: two words either way.
    const std::vector<Case> cases = {{936, "\xD6\xD0\xA1\xA1\xCE\xC4 a\r\n", 3},
                                     {950, "\xA4\xA4\xA1\x40\xA4\xE5 a\r\n", 3}};
    for (const Case& c : cases) {
        // The code page is set before the file is opened, so the file is read under it. It is
        // reset to 936 when the loop ends.
        ASSERT_TRUE(CodePage::SetRunning(c.codePage));
        OpenBook("words" + std::to_string(c.codePage) + ".txt", c.text);
        messages.messages.clear();
        window->MenuItemClick(kCmdFileAttr);
        ASSERT_EQ(messages.messages.size(), 1u);
        const std::string& info = messages.messages[0].text;
        // The extra values are streamed only when the check fails, to help find which count
        // differs.
        EXPECT_NE(info.find("Word Count: " + std::to_string(c.words)), std::string::npos)
            << info << "\n"
            << BookText() << Text().WordCountPending() << Text().Dividing()
            << CountWordsIn(BookText(), CodePage::Running()) << "/"
            << "cp" << CodePage::Running().Number() << "w"
            << CountWordsIn("\xD6\xD0\xA1\xA1\xCE\xC4 a", CodePage::Running());
        EXPECT_NE(info.find("File Pages: 2"), std::string::npos) << info;
        EXPECT_EQ(info.rfind("File Name: ", 0), 0u) << info;
    }
    CodePage::SetRunning(936);
}

TEST_F(ReadingWindowTest, MarkPensWorkOnTheSelectionOnly) {
    OpenBook("book.txt", NumberedText(20));
    window->RefreshOwnCommandStates();
    EXPECT_FALSE(window->Commands().Enabled(kCmdMarkYellow));
    // With no selection the pens are disabled and the plain popup is used. A selection switches to
    // the selection popup.
    EXPECT_EQ(window->CurrentPopup(), window->PlainPopup());
    TVMBook& book = window->Book();
    // Half a line height below the top margin falls inside the first text line; dragging from x 60
    // to 200 selects part of it.
    const int y = book.MarginTop() + book.LineHeight() / 2;
    Mouse(QEvent::MouseButtonPress, 60, y);
    Mouse(QEvent::MouseMove, 200, y);
    Mouse(QEvent::MouseButtonRelease, 200, y);
    ASSERT_TRUE(book.SelVisible());
    EXPECT_EQ(window->CurrentPopup(), window->SelectionPopup());
    // The red pen adds one mark entry, which the test expects to contain "=2?". It also clears the
    // selection.
    window->MenuItemClick(kCmdMarkRed);
    ASSERT_EQ(Text().MarkEntries().size(), 1u);
    EXPECT_NE(Text().MarkEntries()[0].find("=2?"), std::string::npos);
    EXPECT_FALSE(book.SelVisible());
}

TEST_F(ReadingWindowTest, ClosingAsksFirstAndEndsTheProgramThroughTheExplorer) {
    OpenBook("book.txt", "one\r\n");
    AcceptEdit("edited");
    // Cancel at the save prompt keeps the window open and does not close the program.
    messages.messageAnswers = {MsgResult::Cancel};
    window->close();
    EXPECT_EQ(explorer.closed, 0);
    EXPECT_TRUE(window->isVisible());
    // No drops the edit and closes through the explorer. Esc afterwards minimizes and does not
    // close.
    messages.messageAnswers = {MsgResult::No};
    window->close();
    EXPECT_EQ(explorer.closed, 1);
    EXPECT_FALSE(explorer.flags.textModified);
    window->HandleKey(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(explorer.minimized, 1);
}

TEST_F(ReadingWindowTest, CopyWithoutASelectionTakesTheWholeScreen) {
    OpenBook("book.txt", "one\r\ntwo\r\n");
    // With nothing selected, Copy takes the whole shown screen. The CRLF ends come out as LF:
    // "one\r\ntwo\r\n" becomes "one\ntwo\n".
    window->MenuItemClick(kCmdCopy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "one\ntwo\n");
}

}  // namespace
}  // namespace vellumar
