// The reading window and the book's own encoding: the "Encoding" submenu, the status panel, the
// GB2312/Big5 commands and the text that crosses to the desktop, driven headless.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <functional>

#include "FakeExplorer.h"
#include "IconvText.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "platform/BookEncodingChoices.h"
#include "platform/CodePage.h"
#include "reader/VMBook.h"
#include "reading/BookCommands.h"
#include "reading/FindDialog.h"
#include "reading/UnEditSel.h"
#include "textconv/TextPreparation.h"
#include "windows/ReadingContents.h"
#include "windows/StatusPanels.h"

namespace vellumar {
namespace {

using test::IconvText;
using testing::FakeExplorer;
using testing::ReadAll;
using testing::ReadingFixtureState;
using testing::ScriptedBookDialogs;
using testing::ScriptedDialogs;
using testing::TempDir;

// Chinese text that is valid UTF-8 and, read as GBK, a different text of the same bytes.
const char* const kChineseUtf8 = "第一章 开始\r\n中文的书，Loïc 😀\r\n";

// Tags run from kCmdEncodingFirst in the order of AllBookEncodings, so the position gives the tag.
// An unlisted encoding fails the test and yields 0.
int EncodingTag(BookEncoding encoding) {
    const auto all = AllBookEncodings();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] == encoding) {
            return kCmdEncodingFirst + static_cast<int>(i);
        }
    }
    ADD_FAILURE() << "no tag for " << BookEncodingName(encoding);
    return 0;
}

// Captions are compared exactly, including the '&' of a mnemonic such as "&View". Returns null
// when no submenu matches.
QMenu* Submenu(const QWidget& menu, const QString& title) {
    for (QAction* action : menu.actions()) {
        if (action->menu() != nullptr && action->text() == title) {
            return action->menu();
        }
    }
    return nullptr;
}

// Waits up to 30 seconds, at most 10 ms of events a pass, and reports the final state.
bool ProcessUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 30000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

class BookEncodingWindowTest : public ::testing::Test {
protected:
    BookEncodingWindowTest() {
        // Code page 936 and the cleared shared TextPreparation put every test in the same starting
        // state, since Shared() outlives each test.
        CodePage::SetRunning(936);
        const auto& preparation = TextPreparation::Shared();
        preparation->SetSwitches({});
        preparation->SetHtmlFlag(false);
        preparation->SetPrepRunning(false);
        // The explorer needs the fixture's encoding choices before the window is built. It is
        // pointed at the window afterwards, so that OpenPath reaches it.
        explorer.choices = fixture.state.encodingChoices.get();
        window = std::make_unique<TFmBook>(fixture.state, explorer, &bookDialogs);
        explorer.reading = window.get();
        window->resize(900, 700);
        window->show();
        window->Book().SetLayoutEnabled(true);
    }
    // Clears the explorer's pointer before the members, the window among them, are destroyed.
    ~BookEncodingWindowTest() override { explorer.reading = nullptr; }

    std::string Open(const std::string& name, const std::string& bytes) {
        const std::string path = dir.Write(name, bytes).string();
        EXPECT_TRUE(explorer.OpenPath(path, false));
        // Commands are refreshed after each open, since the enabled and checked states are read
        // from them.
        window->RefreshOwnCommandStates();
        return path;
    }
    BookEncoding Form() { return window->Book().GetBookEncoding(); }
    QString StatusEncoding() { return window->Status().EncodingName(); }
    std::vector<int> CheckedEncodingTags() {
        window->RefreshOwnCommandStates();
        std::vector<int> checked;
        for (int tag : EncodingTags()) {
            if (window->Commands().Checked(tag)) {
                checked.push_back(tag);
            }
        }
        return checked;
    }
    /// The book's text as UTF-8, read in its own page.
    std::string ShownUtf8() {
        return window->Book().Encoding().ToUtf8(window->Book().Lines().Text());
    }
    // encodings.dat holds one line per remembered choice: the encoding name, a tab, then the path.
    std::string ChoicesFile() { return ReadAll(fixture.state.programDir + "encodings.dat"); }

    TempDir dir;
    ScriptedDialogs messages;
    FakeExplorer explorer;
    ScriptedBookDialogs bookDialogs;
    ReadingFixtureState fixture{dir.Path()};
    // Declared last, so it is destroyed first, while the explorer, dialogs and state it was built
    // with still exist.
    std::unique_ptr<TFmBook> window;
};

TEST_F(BookEncodingWindowTest, TheFileCodeMenuListsAutoAndEveryEncoding) {
    QMenu* view = Submenu(*window->MenuBar(), QStringLiteral("&View"));
    ASSERT_NE(view, nullptr);
    QMenu* fileCode = Submenu(*view, QStringLiteral("File Code"));
    ASSERT_NE(fileCode, nullptr);
    QMenu* encoding = Submenu(*fileCode, QStringLiteral("Encoding"));
    ASSERT_NE(encoding, nullptr);
    QStringList captions;
    for (QAction* action : encoding->actions()) {
        captions << action->text();
        EXPECT_TRUE(action->isCheckable());
    }
    EXPECT_EQ(captions, (QStringList{"Auto", "UTF-8", "UTF-8-BOM", "UTF-16LE", "UTF-16BE",
                                     "GB18030", "GBK", "Big5", "windows-1252"}));
    EXPECT_EQ(EncodingTags().back(), kCmdEncodingLast);
    EXPECT_EQ(EncodingOfTag(kCmdEncodingAuto), std::nullopt);
}

TEST_F(BookEncodingWindowTest, APickReadsTheBookAgainAndIsRememberedForLaterLoads) {
    const std::string path = Open("book.txt", kChineseUtf8);
    EXPECT_EQ(Form(), BookEncoding::Utf8);
    EXPECT_EQ(StatusEncoding(), "UTF-8");
    EXPECT_EQ(ShownUtf8(), kChineseUtf8);
    EXPECT_EQ(CheckedEncodingTags(), (std::vector<int>{kCmdEncodingAuto}));

    // The pick rereads the file once. The bytes in Lines() stay the same and only their reading
    // changes, and the choice is written to encodings.dat at once.
    window->MenuItemClick(EncodingTag(BookEncoding::Gbk));
    EXPECT_EQ(explorer.rereads, 1);
    EXPECT_EQ(Form(), BookEncoding::Gbk);
    EXPECT_EQ(StatusEncoding(), "GBK");
    EXPECT_EQ(window->Book().Lines().Text(), kChineseUtf8) << "the same bytes, read as GBK";
    EXPECT_EQ(CheckedEncodingTags(), (std::vector<int>{EncodingTag(BookEncoding::Gbk)}));
    EXPECT_EQ(ChoicesFile(), "GBK\t" + path + "\n");

    // Another book is detected as usual; the chosen one keeps its choice when it comes back,
    // in this run and the next.
    Open("other.txt", kChineseUtf8);
    EXPECT_EQ(Form(), BookEncoding::Utf8);
    Open("book.txt", kChineseUtf8);
    EXPECT_EQ(Form(), BookEncoding::Gbk);
    // A fresh BookEncodingChoices reading the same file must find the choice too, as the next run
    // would.
    EXPECT_EQ(BookEncodingChoices(fixture.state.programDir + "encodings.dat").Find(path),
              BookEncoding::Gbk);

    window->MenuItemClick(kCmdEncodingAuto);  // forgets the choice: detection again
    EXPECT_EQ(Form(), BookEncoding::Utf8);
    EXPECT_EQ(ShownUtf8(), kChineseUtf8);
    EXPECT_EQ(ChoicesFile(), "");
    EXPECT_EQ(CheckedEncodingTags(), (std::vector<int>{kCmdEncodingAuto}));
}

TEST_F(BookEncodingWindowTest, AUtf16PickReadsTheBytesAsUtf16) {
    // Without a mark and with too few zero bytes to be recognised, a UTF-16 book reads as
    // something else until the reader says what it is.
    const std::string utf16 = IconvText("中文的书，第一章", "UTF-16LE");
    ASSERT_FALSE(utf16.empty());
    Open("wide.txt", utf16);
    ASSERT_NE(Form(), BookEncoding::Utf16Le);
    window->MenuItemClick(EncodingTag(BookEncoding::Utf16Le));
    EXPECT_EQ(Form(), BookEncoding::Utf16Le);
    EXPECT_EQ(StatusEncoding(), "UTF-16LE");
    EXPECT_EQ(ShownUtf8(), "中文的书，第一章\r\n");
}

TEST_F(BookEncodingWindowTest, APickAsksAboutAnUnsavedEditAndCancelKeepsEverything) {
    const std::string path = Open("book.txt", kChineseUtf8);
    // Marking the memo modified is what makes the edit count as unsaved.
    bookDialogs.editSel = [](TFmEditSel& dialog) {
        dialog.SetBytes("edited");
        dialog.Memo()->document()->setModified(true);
        return true;
    };
    window->MenuItemClick(kCmdEdit);
    ASSERT_TRUE(explorer.flags.textModified);
    // Cancel keeps everything: no reread, no stored choice, the edit still pending. The No answer
    // below drops the edit and goes on with the pick.
    messages.messageAnswers = {MsgResult::Cancel};
    window->MenuItemClick(EncodingTag(BookEncoding::Big5));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages.back().text, "Current file modified, save it?");
    EXPECT_EQ(explorer.rereads, 0);
    EXPECT_EQ(Form(), BookEncoding::Utf8);
    EXPECT_EQ(fixture.state.encodingChoices->Find(path), std::nullopt);
    EXPECT_TRUE(explorer.flags.textModified);

    messages.messageAnswers = {MsgResult::No};  // the edit is dropped, the pick goes on
    window->MenuItemClick(EncodingTag(BookEncoding::Big5));
    EXPECT_EQ(explorer.rereads, 1);
    EXPECT_EQ(Form(), BookEncoding::Big5);
}

TEST_F(BookEncodingWindowTest, TheSubmenuIsOffForTheClipboardAndConvertedDocuments) {
    // An .htm file is a converted document: every encoding tag is disabled, and a click on one
    // changes nothing.
    Open("doc.htm", "<p>x</p>\r\n");
    for (int tag : EncodingTags()) {
        EXPECT_FALSE(window->Commands().Enabled(tag)) << tag;
    }
    window->MenuItemClick(EncodingTag(BookEncoding::Big5));
    EXPECT_EQ(explorer.rereads, 0);
    EXPECT_EQ(ChoicesFile(), "");

    Open("plain.txt", "x\r\n");
    EXPECT_TRUE(window->Commands().Enabled(kCmdEncodingAuto));
    QGuiApplication::clipboard()->setText("from the clipboard");
    window->MenuItemClick(kCmdOpenClipboard);
    window->RefreshOwnCommandStates();
    for (int tag : EncodingTags()) {
        EXPECT_FALSE(window->Commands().Enabled(tag)) << tag;
    }
    // Clipboard text that fits the running page 936 is shown as GBK.
    EXPECT_EQ(StatusEncoding(), "GBK");
}

TEST_F(BookEncodingWindowTest, GbBig5CommandsFollowTheBooksEncoding) {
    const CodePage& gbk = *CodePage::ForNumber(936);
    Open("gbk.txt", gbk.FromUtf8("中国的书\r\n"));
    EXPECT_EQ(Form(), BookEncoding::Gbk);
    EXPECT_TRUE(window->Commands().Enabled(kCmdBig5ToGb));
    EXPECT_TRUE(window->Commands().Enabled(kCmdGbToBig5));

    // GB2312 to Big5: the text is now Big5 and the book is read, shown and saved as Big5.
    window->MenuItemClick(kCmdGbToBig5);
    EXPECT_EQ(Form(), BookEncoding::Big5);
    EXPECT_EQ(StatusEncoding(), "Big5");
    EXPECT_EQ(ShownUtf8(), "中國的書\r\n");
    window->MenuItemClick(kCmdCharNormal);
    EXPECT_EQ(Form(), BookEncoding::Gbk);
    EXPECT_EQ(ShownUtf8(), "中国的书\r\n");

    Open("utf8.txt", kChineseUtf8);
    EXPECT_FALSE(window->Commands().Enabled(kCmdBig5ToGb));
    EXPECT_FALSE(window->Commands().Enabled(kCmdGbToBig5));
    // The book is UTF-8, so the GB/Big5 commands are disabled and the click must leave the text
    // alone.
    window->MenuItemClick(kCmdGbToBig5);  // a disabled command does nothing
    EXPECT_EQ(ShownUtf8(), kChineseUtf8);
}

TEST_F(BookEncodingWindowTest, CopyFindAndTheEditMemoGoThroughTheBooksEncoding) {
    Open("utf8.txt", kChineseUtf8);
    // Copy hands the desktop Unicode text, with each CR LF turned into LF.
    window->MenuItemClick(kCmdCopy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromUtf8("第一章 开始\n中文的书，Loïc 😀\n"));

    window->MenuItemClick(kCmdFind);
    window->Finder()->SetFindText(QString::fromUtf8("😀"));
    window->Finder()->RequestFindNext();
    // Offsets are 1-based, so the emoji is found one past its 0-based position in the UTF-8 bytes.
    EXPECT_EQ(window->Book().Book().FoundOffset(),
              static_cast<std::int64_t>(std::string(kChineseUtf8).find("😀") + 1));
    EXPECT_TRUE(messages.messages.empty());

    std::string given;
    bookDialogs.editSel = [&given](TFmEditSel& dialog) {
        given = dialog.Bytes();
        EXPECT_TRUE(dialog.Memo()->toPlainText().contains(QString::fromUtf8("Loïc 😀")));
        dialog.Memo()->setPlainText(QString::fromUtf8("改了 Zoë 🎉\n"));
        dialog.Memo()->document()->setModified(true);
        return true;
    };
    window->MenuItemClick(kCmdEdit);
    // The memo is handed the book's raw bytes. Its Unicode text comes back in the book's encoding,
    // with LF turned into CR LF.
    EXPECT_EQ(given, kChineseUtf8);
    EXPECT_EQ(window->Book().Lines().Text(), "改了 Zoë 🎉\r\n");

    // A pattern the book's page cannot hold is not looked for as "?".
    Open("gbk.txt", "what? \xD6\xD0\r\n");
    // "ë" is outside GBK, so the search must report that nothing was found instead of matching the
    // "?" in the book.
    window->Finder()->SetFindText(QString::fromUtf8("Zoë?"));
    window->Finder()->RequestFindNext();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages.back().text, "String not found!");
    window->Finder()->SetFindText(QString::fromUtf8("? 中"));
    window->Finder()->RequestFindNext();
    // "what" takes bytes 1 to 4, so the "?" that starts the match is byte 5.
    EXPECT_EQ(window->Book().Book().FoundOffset(), 5);
}

TEST_F(BookEncodingWindowTest, ClipboardTextTheRunningPageLacksBecomesAUtf8Book) {
    // This text has characters page 936 lacks, so it becomes a UTF-8 book. The later text fits the
    // page and becomes GBK.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("Loïc 😀 中文"));
    window->MenuItemClick(kCmdOpenClipboard);
    EXPECT_EQ(Form(), BookEncoding::Utf8);
    EXPECT_EQ(StatusEncoding(), "UTF-8");
    EXPECT_EQ(ShownUtf8(), "Loïc 😀 中文\r\n");

    QGuiApplication::clipboard()->setText(QString::fromUtf8("中文 text"));
    window->MenuItemClick(kCmdOpenClipboard);
    EXPECT_EQ(Form(), BookEncoding::Gbk);
    EXPECT_EQ(ShownUtf8(), "中文 text\r\n");
}

TEST_F(BookEncodingWindowTest, ChapterTitlesAreFoundInEachBooksOwnEncoding) {
    struct Case {
        const char* form;
        std::string mark;
        std::string first;
        std::string second;
    };
    // Only the UTF-16BE form gets an explicit FE FF mark. The Big5 titles use traditional
    // characters, since the simplified ones are not all in Big5.
    const std::vector<Case> cases = {
        {"UTF-8", "", "第一章 开始", "第二章 结束"},
        {"GBK", "", "第一章 开始", "第二章 结束"},
        {"BIG5", "", "第一章 開始", "第二章 結束"},
        {"UTF-16BE", "\xFE\xFF", "第一章 开始", "第二章 结束"},
    };
    for (const Case& c : cases) {
        const std::string utf8 = c.first + "\r\n正文。\r\n" + c.second + "\r\n正文。\r\n";
        const std::string bytes = IconvText(utf8, c.form);
        ASSERT_FALSE(bytes.empty()) << c.form;
        Open(std::string("book-") + c.form + ".txt", c.mark + bytes);
        // Chapters are read only after both the contents scan and the division have finished.
        ASSERT_TRUE(ProcessUntil([&] {
            return !window->ContentsLink()->Scanning() && !window->Book().Book().Dividing();
        })) << c.form;
        const std::vector<Chapter>& chapters = window->ContentsLink()->Chapters().Chapters();
        ASSERT_EQ(chapters.size(), 2u) << c.form << " read as " << BookEncodingName(Form());
        // Titles come back as UTF-8 whatever the book's encoding, since they are compared with the
        // UTF-8 cases.
        EXPECT_EQ(chapters[0].title, c.first) << c.form;
        EXPECT_EQ(chapters[1].title, c.second) << c.form;
    }
}

TEST_F(BookEncodingWindowTest, APhraseConversionReadsAndGivesBackTheBooksOwnEncoding) {
    Open("utf8.txt", "第一章 头发\r\nLoïc 的头发 😀\r\n");
    // The converted text stays UTF-8. Characters the conversion does not touch, such as ï and the
    // emoji, pass through unchanged.
    window->MenuItemClick(kCmdPhraseFirst);  // simplified to traditional
    ASSERT_TRUE(ProcessUntil([&] { return window->PhraseViewShown(); }));
    EXPECT_EQ(Form(), BookEncoding::Utf8);
    EXPECT_EQ(ShownUtf8(), "第一章 頭髮\r\nLoïc 的頭髮 😀\r\n");
}

}  // namespace
}  // namespace vellumar
