// Saving an edited book through the real explorer and the real reading window: Save carries the
// edit into the file and leaves every byte the reader did not edit as it was, and nothing is
// saved from a book that is still being read.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QThread>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "IconvText.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "app/Lifecycle.h"
#include "explorer/UnMain.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "reader/VMBook.h"
#include "reading/BookCommands.h"
#include "reading/BookDialogs.h"
#include "reading/UnBook.h"
#include "reading/UnEditSel.h"
#include "textconv/TextPreparation.h"

namespace vellumar {
namespace {

using testing::ScriptedDialogs;
using testing::TempDir;

// The reading window's own dialogs answered by the test: the edit dialog gets the screen's
// bytes and gives back what `edit` makes of them, as a reader typing in it would.
class AnsweredBookDialogs final : public IBookDialogs {
public:
    std::optional<std::string> ChooseOpenFile(QWidget*, const QStringList&,
                                              const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseSaveFile(QWidget*, const std::string& proposed) override {
        ++saveDialogs;
        lastProposal = proposed;
        return saveAnswer;
    }
    bool RunGoPage(TFmGoPage&) override { return false; }
    // Selects `from` in the memo and types `to` over it.
    bool RunEditSel(TFmEditSel& dialog) override {
        QPlainTextEdit& memo = *dialog.Memo();
        const int at = memo.toPlainText().indexOf(from);
        if (at < 0) {
            ADD_FAILURE() << "not on the screen: " << from.toStdString() << " in "
                          << memo.toPlainText().toStdString();
            return false;
        }
        QTextCursor cursor = memo.textCursor();
        cursor.setPosition(at);
        cursor.setPosition(at + static_cast<int>(from.size()), QTextCursor::KeepAnchor);
        cursor.insertText(to);
        return true;
    }
    bool OpenExternally(const std::string&) override { return false; }

    QString from;
    QString to;
    std::optional<std::string> saveAnswer;
    std::string lastProposal;
    int saveDialogs = 0;
};

// Paragraphs hard-wrapped at about 60 bytes, as plain-text books come: reflow joins every
// paragraph into one shown line. A tab and a run of blank lines show that what reflow hides or
// drops stays in the file.
std::string Novel(int lines, const std::string& end) {
    std::string text = "Chapter One" + end + end;
    for (int i = 0; i < lines; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", i);
        text +=
            std::string("line ") + number + " the quick\tbrown fox jumps over the lazy dog" + end;
        if (i % 8 == 7) {
            text += end + end;
        }
    }
    return text;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class SaveInPlaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        CodePage::SetRunning(936);
        home = dir.Path().string() + "/data/";
        books = dir.Path().string() + "/books/";
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(books);
    }

    void TearDown() override {
        WaitForPreparation();
        explorer.reset();
    }

    void Start() {
        LoadApplicationState(state, home, "", "/");
        state.general.lastdir = books;
        state.general.bookmax = false;
        ASSERT_TRUE(state.general.autosort);  // reflow is on unless the reader turns it off
        explorer = std::make_unique<TFmMain>(state);
        auto window = std::make_unique<TFmBook>(state, *explorer, &bookDialogs);
        reading = window.get();
        explorer->SetReadingWindow(reading);
        explorer->AdoptReadingWindow(std::move(window));
        explorer->CompleteStartup();
        explorer->resize(1000, 700);
        explorer->show();
    }

    static void WaitForPreparation() {
        const auto& preparation = TextPreparation::Shared();
        for (int round = 0; round < 20000 && preparation->PrepRunning(); ++round) {
            QCoreApplication::processEvents();
            QThread::usleep(500);
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    /// Lets the reading book's page division end, so its first screen is laid out.
    void WaitForPages() {
        WaitForPreparation();
        TBookText& text = reading->Book().Book();
        for (int round = 0; round < 20000 && text.Dividing(); ++round) {
            QCoreApplication::processEvents();
            QThread::usleep(500);
        }
        QCoreApplication::processEvents();
    }

    /// Opens `path` for reading as the reader does: from the explorer's list with Enter, or
    /// straight into the reading window once that is in use; `wait` lets the reading finish.
    void Read(const std::string& path, bool wait = true) {
        const bool fromList = explorer->isVisible();
        ASSERT_TRUE(explorer->OpenPath(path, true));
        if (fromList) {
            if (wait) {
                WaitForPreparation();
            }
            ASSERT_TRUE(explorer->OpenForReading());
        }
        if (wait) {
            WaitForPages();
        }
    }

    /// Edits the screen through the edit command: `from` (UTF-8) typed over as `to`.
    void EditScreen(const std::string& from, const std::string& to) {
        bookDialogs.from = QString::fromStdString(from);
        bookDialogs.to = QString::fromStdString(to);
        reading->MenuItemClick(kCmdEdit);
        ASSERT_TRUE(explorer->Flags().textModified);
    }

    static std::string FileBytes(const std::string& path) {
        return ReadWholeFile(path).value_or("(missing)");
    }

    TempDir dir;
    ScriptedDialogs dialogs;
    AnsweredBookDialogs bookDialogs;
    std::string home;
    std::string books;
    ApplicationState state;
    std::unique_ptr<TFmMain> explorer;
    TFmBook* reading = nullptr;
};

TEST_F(SaveInPlaceTest, SaveChangesOnlyWhatTheEditChangedInAReflowedBook) {
    struct Case {
        const char* name;
        std::string file;  // as stored
        std::string from;  // in the shown screen, in the book's bytes
        std::string to;
        std::string expected;  // the file afterwards
    };
    const std::string lf = Novel(400, "\n");
    const std::string gbkText = Novel(60, "\r\n") + "第二章\r\n";
    const std::vector<Case> cases = {
        {"one word, LF", lf, "line 002 the quick", "line 002 THE quick",
         Replaced(lf, "line 002 the quick", "line 002 THE quick")},
        {"across a joined line", lf, "dog line 003", "cat line 303",
         Replaced(lf, "dog\nline 003", "cat\nline 303")},
        {"a new line, LF", lf, "fox jumps over the lazy dog line 005",
         "fox\njumps over the lazy dog line 005",
         Replaced(lf, "fox jumps over the lazy dog\nline 005",
                  "fox\njumps over the lazy dog\nline 005")},
        {"Chinese into a CRLF GBK file", test::IconvText(gbkText, "GBK"), "line 004 the",
         "line 004 狐狸",
         test::IconvText(Replaced(gbkText, "line 004 the", "line 004 狐狸"), "GBK")},
    };
    std::vector<std::string> paths;
    for (const Case& c : cases) {
        paths.push_back(
            dir.Write("books/book" + std::to_string(paths.size()) + ".txt", c.file).string());
    }
    Start();
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        const std::string& path = paths[n];
        SCOPED_TRACE(c.name);
        Read(path);
        // Read, with its paragraphs joined.
        ASSERT_GT(reading->Book().Lines().Size(), 10u);
        ASSERT_LT(reading->Book().Lines().Size(), 200u);
        EditScreen(c.from, c.to);
        reading->RefreshOwnCommandStates();
        ASSERT_TRUE(reading->Commands().Enabled(kCmdSave));
        reading->MenuItemClick(kCmdSave);
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;
        EXPECT_FALSE(explorer->Flags().textModified);
        EXPECT_EQ(FileBytes(path), c.expected);
    }
}

TEST_F(SaveInPlaceTest, ASecondEditIsSavedIntoTheFileTheFirstSaveWrote) {
    const std::string text = Novel(100, "\r\n");
    const std::string path = dir.Write("books/twice.txt", text).string();
    Start();
    Read(path);
    EditScreen("line 001 the", "line 001 a");
    reading->MenuItemClick(kCmdSave);
    EditScreen("line 006 the", "line 006 one");
    reading->MenuItemClick(kCmdSave);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(FileBytes(path), Replaced(Replaced(text, "line 001 the", "line 001 a"),
                                        "line 006 the", "line 006 one"));
}

TEST_F(SaveInPlaceTest, NothingIsWrittenFromABookStillBeingRead) {
    // Large enough to be read in the background; the events that hand its lines to the book are
    // not run until the test lets them, so the book stays part read.
    const std::string text = Novel(20000, "\r\n");
    const std::string path = dir.Write("books/big.txt", text).string();
    Start();
    Read(path, false);
    ASSERT_TRUE(TextPreparation::Shared()->PrepRunning() || reading->Book().Loading());
    bookDialogs.saveAnswer = path;  // the proposed name kept

    reading->RefreshOwnCommandStates();
    EXPECT_FALSE(reading->Commands().Enabled(kCmdSaveAs));
    reading->MenuItemClick(kCmdSaveAs);
    EXPECT_EQ(FileBytes(path), text);

    // "Save it?" answered Yes while the book is still coming in: the reader is told, stays.
    explorer->Flags().textModified = true;
    dialogs.messageAnswers = {MsgResult::Yes};
    EXPECT_FALSE(reading->QuerySaveModified());
    EXPECT_EQ(FileBytes(path), text);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_NE(dialogs.messages[1].text.find("still being read"), std::string::npos);
    EXPECT_TRUE(explorer->Flags().textModified);

    // Once it is all in, Save As writes all of it.
    WaitForPreparation();
    reading->RefreshOwnCommandStates();
    EXPECT_TRUE(reading->Commands().Enabled(kCmdSaveAs));
    const std::string copy = dir.Path().string() + "/copy.txt";
    bookDialogs.saveAnswer = copy;
    reading->MenuItemClick(kCmdSaveAs);
    EXPECT_EQ(std::filesystem::file_size(copy), reading->Book().Lines().TextSize());
    WaitForPreparation();
}

}  // namespace
}  // namespace vellumar
