/*
 * Drives the explorer's file commands (copy, cut, paste, new folder, rename) end to end on real
 * folders. It checks files on disk, the clipboard, the status bar's fifth panel and the commands'
 * enabled states. LateAnswers wraps the fixture's scripted dialogs and, before each answer, fires
 * the progress dialog's due timers. This lets the paste test see whether a progress dialog would
 * stand over a question. CopyAndPaste builds the selection, copies, switches folder and pastes, in
 * that order.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTimer>
#include <QTimerEvent>
#include <QToolBar>
#include <filesystem>

#include "ExplorerFixture.h"
#include "browser/LsDirTreeCombo25.h"
#include "explorer/MainCommands.h"
#include "fileops/FileClipboard.h"
#include "windows/StatusPanels.h"

namespace vellumar {
namespace {

namespace fs = std::filesystem;

/// Answers like a user who reads a question for more than half a second first: every timer of
/// an open progress dialog that was due by then fires before the answer, and whether a
/// progress dialog was on screen over the question is noted.
class LateAnswers final : public IDialogs {
public:
    explicit LateAnswers(testing::ScriptedDialogs& answers) : answers_(answers) {}

    MsgResult Message(const std::string& caption, const std::string& text, MsgIcon icon,
                      MsgButtons buttons) override {
        // Every progress dialog present gets its due timers fired first, so one that would appear
        // while a user reads the question has already had its chance to show.
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* progress = qobject_cast<QProgressDialog*>(widget)) {
                PassHalfASecond(*progress);
            }
        }
        // covered is true if any progress dialog is visible once the timers have run. One entry is
        // appended per question, so the vector's length is the number of questions asked.
        bool covered = false;
        for (QWidget* widget : QApplication::allWidgets()) {
            covered = covered || (qobject_cast<QProgressDialog*>(widget) && widget->isVisible());
        }
        coveredWhileAsked.push_back(covered);
        // The answer, and the record of the message, both come from the wrapped scripted dialogs.
        return answers_.Message(caption, text, icon, buttons);
    }
    std::optional<std::string> AskText(const std::string& caption, const std::string& prompt,
                                       const std::string& initial, bool secret) override {
        return answers_.AskText(caption, prompt, initial, secret);
    }

    std::vector<bool> coveredWhileAsked;

private:
    static void PassHalfASecond(QProgressDialog& progress) {
        for (QTimer* timer : progress.findChildren<QTimer*>()) {
            // Only active timers with an interval up to 600 ms count as due; that covers the half
            // second with a margin. Sending a QTimerEvent with the timer's own id makes the QTimer
            // fire at once instead of waiting.
            if (timer->isActive() && timer->interval() <= 600) {
                QTimerEvent due(timer->timerId());
                QCoreApplication::sendEvent(timer, &due);
            }
        }
        // Delivers whatever the fired timeouts posted, such as show events, before the caller
        // looks at visibility.
        QCoreApplication::sendPostedEvents();
    }

    testing::ScriptedDialogs& answers_;
};

class FileOpsLinkTest : public testing::ExplorerFixture {
protected:
    // The fixture's teardown runs first. The scripted dialogs are then installed again, so no
    // later code keeps a pointer to `late`, which is destroyed with this fixture.
    void TearDown() override {
        ExplorerFixture::TearDown();
        SetDialogs(&dialogs);
    }
    // The file commands report their results in status panel 5, and the tests compare its text.
    QString Panel5() { return explorer->Status().Text(5); }
    /// Copies the books `names` and pastes them into `folder` (under the test folder).
    void CopyAndPaste(std::initializer_list<const char*> names, const std::string& folder) {
        TLsFileListView25& list = explorer->FileList();
        list.SetDirectory(QString::fromStdString(books));
        list.selectionModel()->clearSelection();
        // Rows are matched by caption and added with Select rather than ClearAndSelect, so every
        // name given ends up selected together.
        for (const char* name : names) {
            const auto& entries = list.State().Entries();
            for (std::size_t row = 0; row < entries.size(); ++row) {
                if (entries[row].caption == name) {
                    list.selectionModel()->setCurrentIndex(
                        list.model()->index(static_cast<int>(row), 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
                }
            }
        }
        // The command states are brought in line with the new selection before Copy runs.
        explorer->RefreshCommandStates();
        explorer->ExecuteCommand(tag::kCopy);
        // The target folder is given with a trailing slash, the same form the books folder uses.
        list.SetDirectory(QString::fromStdString((dir.Path() / folder).string() + "/"));
        explorer->ExecuteCommand(tag::kPaste);
    }

    // `late` answers with whatever the test queues on `dialogs`, so the queued answers and
    // recorded messages stay in one place.
    LateAnswers late{dialogs};
};

TEST_F(FileOpsLinkTest, TheFileCommandsRunTheListsOperations) {
    const std::string book = Book("a.txt", "text");
    fs::create_directories(dir.Path() / "other");
    Start();
    ASSERT_TRUE(SelectInList(book));
    explorer->RefreshCommandStates();
    // With one file selected, all seven file commands are expected to be enabled; the tag is
    // printed on failure.
    for (int tag : {tag::kNewFolder, tag::kDelete, tag::kRename, tag::kAttributes, tag::kCut,
                    tag::kCopy, tag::kPaste}) {
        EXPECT_TRUE(explorer->Commands().Enabled(tag)) << tag;
    }

    explorer->ExecuteCommand(tag::kCopy);
    EXPECT_EQ(Panel5(), "1 file(s) copied to clipboard");
    EXPECT_EQ(FilesOnClipboard().paths, std::vector<std::string>{book});

    // Pasting into another folder copies the file, because the clipboard holds a copy, not a cut.
    explorer->FileList().SetDirectory(QString::fromStdString((dir.Path() / "other/").string()));
    explorer->ExecuteCommand(tag::kPaste);
    EXPECT_EQ(testing::ReadAll(dir.Path() / "other/a.txt"), "text");
    EXPECT_EQ(Panel5(), "1 file(s) were copied");

    // The new folder's name is taken from the scripted text answer.
    dialogs.textAnswers = {"Shelf"};
    explorer->ExecuteCommand(tag::kNewFolder);
    EXPECT_TRUE(fs::is_directory(dir.Path() / "other/Shelf"));
}

// The replace question of a paste stands longer than the moment after which the progress
// dialog appears; the real progress dialog of the explorer must not come over it.
TEST_F(FileOpsLinkTest, AQuestionDuringAPasteIsNeverCoveredByTheProgress) {
    Book("a.txt", "new a");
    Book("b.txt", "new b");
    Book("c.txt", "new c");
    dir.Write("other/b.txt", "old b");
    SetDialogs(&late);
    Start();

    // Only b.txt exists in the target, so exactly one replace question comes up. The queued Yes
    // overwrites it, and all three count: "3 file(s) were copied".
    dialogs.messageAnswers = {MsgResult::Yes};
    CopyAndPaste({"a.txt", "b.txt", "c.txt"}, "other");
    EXPECT_EQ(late.coveredWhileAsked, std::vector<bool>{false});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Confirm");
    EXPECT_EQ(testing::ReadAll(dir.Path() / "other/b.txt"), "new b");
    EXPECT_EQ(testing::ReadAll(dir.Path() / "other/c.txt"), "new c");
    EXPECT_EQ(Panel5(), "3 file(s) were copied");

    // Stopped at the question: the status says how far it got.
    dir.Write("other/b.txt", "old b");
    fs::remove(dir.Path() / "other/a.txt");
    fs::remove(dir.Path() / "other/c.txt");
    // a.txt is copied before b.txt's question, and Cancel there keeps the old b.txt and leaves
    // c.txt uncopied. That gives "Copied 1 of 3".
    dialogs.messageAnswers = {MsgResult::Cancel};
    CopyAndPaste({"a.txt", "b.txt", "c.txt"}, "other");
    // The vector grows across both pastes, so its second entry belongs to this paste's one
    // question.
    EXPECT_EQ(late.coveredWhileAsked, (std::vector<bool>{false, false}));
    EXPECT_EQ(testing::ReadAll(dir.Path() / "other/a.txt"), "new a");
    EXPECT_EQ(testing::ReadAll(dir.Path() / "other/b.txt"), "old b");
    EXPECT_FALSE(fs::exists(dir.Path() / "other/c.txt"));
    EXPECT_EQ(Panel5(), "Copied 1 of 3 file(s); cancelled.");
}

// A link to a book pasted into the book's own folder by the explorer's commands.
TEST_F(FileOpsLinkTest, PastingALinkBesideItsBookKeepsTheBook) {
    const std::string book = Book("a.txt", "the book");
    fs::create_directories(dir.Path() / "links");
    fs::create_symlink(book, dir.Path() / "links/a.txt");
    Start();
    explorer->FileList().SetDirectory(QString::fromStdString((dir.Path() / "links/").string()));
    ASSERT_TRUE(SelectInList((dir.Path() / "links/a.txt").string()));
    explorer->RefreshCommandStates();
    // The link is cut and pasted over the very book it points to; the queued Yes goes unused. The
    // one message is captioned Information, the book stays a regular file with its text, and the
    // status counts none moved.
    explorer->ExecuteCommand(tag::kCut);
    explorer->FileList().SetDirectory(QString::fromStdString(books));
    dialogs.messageAnswers = {MsgResult::Yes};
    explorer->ExecuteCommand(tag::kPaste);
    EXPECT_EQ(testing::ReadAll(book), "the book");
    EXPECT_FALSE(fs::is_symlink(book));
    EXPECT_EQ(Panel5(), "0 file(s) were moved");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Information");
}

TEST_F(FileOpsLinkTest, TheToolBarsFileButtonsFollowTheSelection) {
    const std::string book = Book("a.txt", "text");
    Start();
    TLsFileListView25& list = explorer->FileList();
    // Selects by caption with ClearAndSelect and, unlike the other tests, never calls
    // RefreshCommandStates. The enabled states must therefore follow the selection change by
    // themselves.
    const auto select = [&list](const QString& caption) {
        const auto& entries = list.State().Entries();
        for (std::size_t row = 0; row < entries.size(); ++row) {
            if (entries[row].caption == caption) {
                list.selectionModel()->setCurrentIndex(
                    list.model()->index(static_cast<int>(row), 0),
                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            }
        }
    };
    select("a.txt");
    EXPECT_TRUE(explorer->Commands().Enabled(tag::kCopy));
    EXPECT_TRUE(explorer->Commands().Enabled(tag::kCut));
    // The ".." entry allows neither copy nor cut.
    select("..");  // no menu was opened in between
    EXPECT_FALSE(explorer->Commands().Enabled(tag::kCopy));
    EXPECT_FALSE(explorer->Commands().Enabled(tag::kCut));
}

TEST_F(FileOpsLinkTest, ANameBeingEditedTakesSpacesAndEsc) {
    const std::string book = Book("a.txt", "text");
    Start();
    ASSERT_TRUE(SelectInList(book));
    explorer->RefreshCommandStates();
    // Rename opens an inline QLineEdit inside the list, found below as the list's child.
    explorer->ExecuteCommand(tag::kRename);
    auto* editor = explorer->FileList().findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("my");
    editor->setCursorPosition(2);
    // A space typed at the end must reach the editor's text rather than be taken by the list.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(editor, &space);
    EXPECT_EQ(editor->text(), "my ");
    // Esc ends the edit without renaming and without minimising the explorer; the file keeps its
    // old name.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editor, &esc);
    EXPECT_FALSE(explorer->isMinimized());
    EXPECT_TRUE(fs::exists(book));
}

TEST_F(FileOpsLinkTest, TheTreeComboSitsBesideThePathBoxAndFollowsTheList) {
    fs::create_directories(dir.Path() / "books/sub");
    Start();
    // The combo is found by object name and must sit in a toolbar. It must be the list's directory
    // tree, and its shown name follows the list into "sub".
    auto* combo = explorer->findChild<TLsDirTreeCombo25*>("LsDirTreeCombo251");
    ASSERT_NE(combo, nullptr);
    EXPECT_NE(qobject_cast<QToolBar*>(combo->parentWidget()), nullptr);
    EXPECT_EQ(explorer->FileList().DirTree(), combo);
    EXPECT_EQ(combo->SelectedPath(), QString::fromStdString(books));
    explorer->FileList().SetDirectory(QString::fromStdString(books + "sub/"));
    EXPECT_EQ(combo->text(), "sub");
}

}  // namespace
}  // namespace vellumar
