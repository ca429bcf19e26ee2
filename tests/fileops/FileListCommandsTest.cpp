/*
 * Tests for the file commands of the list view: new folder, rename, Trash, clipboard copy, cut and
 * paste, send-to, attributes and opening. A fixture builds a real folder tree and points
 * FileListCommands at an EditableList. Scripted dialogs answer each prompt and question from
 * queued answers and record what was shown. Callbacks stand in for status text, URL opening and
 * program starting. Each test drives the commands by key presses, menu item names or direct calls,
 * then checks the disk, the clipboard and the recorded dialogs.
 */
#include "fileops/FileListCommands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "../browser/ArchiveFixture.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "TestEnvironment.h"
#include "browser/LsFileListView25.h"
#include "fileops/FileClipboard.h"
#include "fileops/TrashInfo.h"

namespace vellumar {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::ScriptedDialogs;
using testing::TempDir;

/// Points HOME and XDG_DATA_HOME into a test folder for the length of a scope, so the Trash
/// is the test's own.
class PrivateTrash {
public:
    // Both variables are set as the members are built, HOME first, and are undone in reverse order
    // when the object goes out of scope.
    explicit PrivateTrash(const fs::path& home)
        : home_("HOME", home.string()), data_("XDG_DATA_HOME", (home / "data").string()) {
        // The data folder is made at once so the Trash can be created under it on the first
        // delete.
        fs::create_directories(home / "data");
    }

private:
    testing::ScopedEnv home_;
    testing::ScopedEnv data_;
};

/// The list with its editing state visible to the tests.
class EditableList : public TLsFileListView25 {
public:
    using TLsFileListView25::TLsFileListView25;
    // True only while an inline editor is open on an item, which is how the tests tell a started
    // rename from a refused one.
    bool Editing() const { return state() == QAbstractItemView::EditingState; }
};

// Members are built in declaration order. dir must come before commands, because P() reads dir,
// and view must come before commands, which holds it.
class FileListCommandsTest : public ::testing::Test {
protected:
    // Every test starts in one/, which holds three small files and a sub folder with one file. The
    // folders two/ and sendto/ start empty.
    void SetUp() override {
        dir.Write("one/a.txt", "a");
        dir.Write("one/b.txt", "b");
        dir.Write("one/c.txt", "c");
        dir.Write("one/sub/inner.txt", "inner");
        fs::create_directory(P("two"));
        fs::create_directory(P("sendto"));
        // No progress object is given, so the operations run without one.
        commands.SetProgress(nullptr);
        // Status lines pile up in order, and tests read the newest with status.last().
        commands.onStatus = [this](const QString& text) { status.append(text); };
        // Records each URL and answers with openSucceeds, so a test can make opening fail.
        commands.openUrl = [this](const QUrl& url) {
            opened.append(url);
            return openSucceeds;
        };
        // Records program, arguments and working folder as one list and starts nothing.
        commands.startProgram = [this](const QString& program, const QStringList& arguments,
                                       const QString& folder) {
            started.append(QStringList{program} + arguments + QStringList{folder});
            return true;
        };
        Go("one");
    }
    std::string P(const std::string& relative) const { return (dir.Path() / relative).string(); }
    // The trailing slash is part of how the view names a folder; the error text checked in the
    // opening test ends with it too.
    void Go(const std::string& relative) {
        view.SetDirectory(QString::fromStdString(P(relative) + "/"));
    }
    // Linear search of the current listing by caption, giving -1 when absent; tests use -1 to
    // check an entry is gone after a refresh.
    int RowOf(const QString& caption) const {
        const auto& entries = view.State().Entries();
        for (std::size_t row = 0; row < entries.size(); ++row) {
            if (entries[row].caption == caption) {
                return static_cast<int>(row);
            }
        }
        return -1;
    }
    // Clears the selection once, then adds each row. An unknown caption gives row -1, so the index
    // is invalid and the assertion fires.
    void Select(std::initializer_list<const char*> captions) {
        view.selectionModel()->clearSelection();
        for (const char* caption : captions) {
            const QModelIndex index = view.model()->index(RowOf(caption), 0);
            ASSERT_TRUE(index.isValid()) << caption;
            view.selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // Only a key press is sent, straight to the view, so shortcuts run synchronously within this
    // call.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&view, &press);
    }

    TempDir dir;
    TempDir temp;
    ScriptedDialogs dialogs;
    EditableList view{nullptr, temp.Path().string()};
    FileListCommands commands{view, dialogs, P("sendto")};
    QStringList status;
    QList<QUrl> opened;
    bool openSucceeds = true;
    QList<QStringList> started;
};

// The answers run in this order: an existing name, a name with a slash, the parent name, then a
// usable one. Only the last one creates anything.
TEST_F(FileListCommandsTest, NewFolderAsksAgainUntilTheNameCanBeUsed) {
    fs::create_directory(P("one/taken"));
    view.UpdateFileList();
    dialogs.textAnswers = {"taken", "a/b", "..", "fresh"};
    Press(Qt::Key_N, Qt::ControlModifier);

    EXPECT_TRUE(fs::is_directory(P("one/fresh")));
    // "a/b" must not have been split into a folder "a".
    EXPECT_FALSE(fs::exists(P("one/a")));
    // One message for each rejected name: the taken one, the slash and "..", so four prompts in
    // all.
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[0].text, "Folder taken already exist!");
    EXPECT_EQ(dialogs.messages[1].caption, "Error");
    EXPECT_EQ(dialogs.prompts.size(), 4u);
    EXPECT_EQ(view.SelectedFile(), QString::fromStdString(P("one/fresh")));

    dialogs.messages.clear();
    // A read-only view refuses at once with one message and no prompt.
    view.SetReadOnly(true);
    commands.NewFolder();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "File Readonly!");
}

TEST_F(FileListCommandsTest, RenamesInPlaceWithoutEverReplacing) {
    Select({"a.txt"});
    Press(Qt::Key_F2);
    EXPECT_TRUE(view.Editing());
    const QModelIndex a = view.model()->index(RowOf("a.txt"), 0);
    // Setting the edit role of a name renames the file on disk, and the entry at that row then
    // carries the new path.
    view.model()->setData(a, "renamed.txt", Qt::EditRole);
    EXPECT_EQ(ReadAll(P("one/renamed.txt")), "a");
    EXPECT_FALSE(fs::exists(P("one/a.txt")));
    EXPECT_EQ(view.State().Entries()[static_cast<std::size_t>(a.row())].Path(),
              QString::fromStdString(P("one/renamed.txt")));

    const QModelIndex b = view.model()->index(RowOf("b.txt"), 0);
    // Renaming onto an existing c.txt is refused with an Error, both files keep their content and
    // the caption stays b.txt.
    view.model()->setData(b, "c.txt", Qt::EditRole);
    EXPECT_EQ(ReadAll(P("one/b.txt")), "b");
    EXPECT_EQ(ReadAll(P("one/c.txt")), "c");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Error");
    EXPECT_EQ(view.State().Entries()[static_cast<std::size_t>(b.row())].caption, "b.txt");

    // A name with a slash is refused too, and the file is left as it was.
    view.model()->setData(b, "x/y", Qt::EditRole);
    EXPECT_EQ(ReadAll(P("one/b.txt")), "b");
    // The parent row is never editable, so F2 can't open an editor on it.
    EXPECT_FALSE(view.model()->flags(view.model()->index(RowOf(".."), 0)) & Qt::ItemIsEditable);
}

TEST_F(FileListCommandsTest, RenameRefusesReadOnlyEntriesAndTheParent) {
    // RenameItem on ".." opens no editor and shows no message.
    Select({".."});
    commands.RenameItem();
    EXPECT_FALSE(view.Editing());
    view.SetReadOnly(true);
    Select({"a.txt"});
    commands.RenameItem();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "File Readonly!");
    EXPECT_FALSE(view.Editing());
}

TEST_F(FileListCommandsTest, DeleteAsksOncePerEntryAndMovesToTheTrashOnly) {
    PrivateTrash trash(dir.Path() / "home");
    // The answers are used in the order the questions come: sub, a.txt, b.txt, c.txt.
    view.selectAll();  // ".." included: the parent folder is never touched
    // With Yes, No, Yes, Yes, only a.txt stays, and the count is 3.
    dialogs.messageAnswers = {MsgResult::Yes, MsgResult::No, MsgResult::Yes, MsgResult::Yes};
    Press(Qt::Key_Delete);

    ASSERT_EQ(dialogs.messages.size(), 4u);  // sub, a.txt, b.txt, c.txt
    for (const auto& shown : dialogs.messages) {
        EXPECT_EQ(shown.caption, "Confirm");
        EXPECT_TRUE(shown.text.starts_with("Move ")) << shown.text;
        EXPECT_TRUE(shown.text.ends_with(" to the Trash?")) << shown.text;
    }
    // The parent folder, selected as "..", still exists.
    EXPECT_TRUE(fs::exists(dir.Path()));
    EXPECT_FALSE(fs::exists(P("one/sub")));
    EXPECT_TRUE(fs::exists(P("one/a.txt")));
    EXPECT_FALSE(fs::exists(P("one/b.txt")));
    // Files land in the private Trash under XDG_DATA_HOME, and a folder keeps its contents.
    EXPECT_EQ(ReadAll(dir.Path() / "home/data/Trash/files/b.txt"), "b");
    EXPECT_EQ(ReadAll(dir.Path() / "home/data/Trash/files/sub/inner.txt"), "inner");
    EXPECT_EQ(status.last(), "3 file(s) moved to the Trash");
    EXPECT_EQ(RowOf("b.txt"), -1);  // listed again
}

TEST_F(FileListCommandsTest, CopyAndPasteBetweenTwoFolders) {
    Select({"a.txt", "b.txt"});
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(status.last(), "2 file(s) copied to clipboard");
    // 0 is the clip mode after a copy.
    EXPECT_EQ(commands.ClipMode(), 0);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The gnome-copied-files format carries the effect as its first line.
    EXPECT_TRUE(data->data("x-special/gnome-copied-files").startsWith("copy\n"));

    // Pasting into the source folder would put each file onto itself, so nothing is copied.
    Press(Qt::Key_V, Qt::ControlModifier);  // into the folder they came from: nothing
    EXPECT_EQ(status.last(), "0 file(s) were copied");
    ASSERT_EQ(dialogs.messages.size(), 1u);  // but the user hears why
    EXPECT_EQ(dialogs.messages[0].caption, "Information");
    // The Information message names the files that were left alone.
    EXPECT_NE(dialogs.messages[0].text.find(P("one/b.txt")), std::string::npos);
    EXPECT_EQ(ReadAll(P("one/a.txt")), "a");

    Go("two");
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ReadAll(P("two/a.txt")), "a");
    EXPECT_EQ(ReadAll(P("two/b.txt")), "b");
    EXPECT_EQ(ReadAll(P("one/a.txt")), "a");
    EXPECT_EQ(status.last(), "2 file(s) were copied");
    EXPECT_GE(RowOf("a.txt"), 0);
    // After a copy is pasted, the clipboard still holds both paths.
    EXPECT_EQ(FilesOnClipboard().paths.size(), 2u);  // a copy may be pasted again
}

TEST_F(FileListCommandsTest, CutAndPasteMovesAndClearsTheClipboard) {
    // The parent entry is selected as well but is never put on the clipboard, so only two files
    // count.
    Select({"..", "c.txt", "sub"});
    Press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(status.last(), "2 file(s) cut to clipboard");
    // sub comes before c.txt here although c.txt was selected first, so ClipFiles does not keep
    // the order of selection.
    EXPECT_EQ(commands.ClipFiles(), (std::vector<std::string>{P("one/sub"), P("one/c.txt")}));
    Go("two");
    commands.PasteItems();
    EXPECT_EQ(ReadAll(P("two/c.txt")), "c");
    EXPECT_EQ(ReadAll(P("two/sub/inner.txt")), "inner");
    EXPECT_FALSE(fs::exists(P("one/c.txt")));
    EXPECT_EQ(status.last(), "2 file(s) were moved");
    // After a cut has fully moved, the clipboard is emptied so a second paste can't move the files
    // again.
    EXPECT_TRUE(FilesOnClipboard().paths.empty());
}

// A file kept back by the paste is still where the clipboard says: a second paste must reach it.
TEST_F(FileListCommandsTest, ACutStaysOnTheClipboardUntilEveryFileHasMoved) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::vector<MsgResult> answers;
        bool cleared;
    };
    // In "one not replaced" a.txt meets the old two/a.txt and the answer No keeps it. In "one
    // gone" the second path does not exist. In "cancelled" b.txt moves before a.txt is asked
    // about. Only the last case moves every file.
    const Case cases[] = {
        {"one not replaced", {"a.txt", "b.txt"}, {MsgResult::No}, false},
        {"one gone", {"b.txt", "gone.txt"}, {}, false},
        {"cancelled", {"b.txt", "a.txt"}, {MsgResult::Cancel}, false},
        {"all moved", {"b.txt", "c.txt"}, {}, true},
    };
    for (const Case& c : cases) {
        // The earlier cases moved files, so the source and target are rebuilt before each case.
        dir.Write("one/a.txt", "a");
        dir.Write("one/b.txt", "b");
        dir.Write("one/c.txt", "c");
        fs::remove_all(P("two"));
        dir.Write("two/a.txt", "old");
        std::vector<std::string> paths;
        for (const std::string& name : c.files) {
            paths.push_back(P("one/" + name));
        }
        // The clipboard is set directly as a cut, without selecting anything in the view.
        PutFilesOnClipboard({paths, ClipEffect::Cut});
        Go("two");
        dialogs.messageAnswers.assign(c.answers.begin(), c.answers.end());
        commands.PasteItems();
        EXPECT_EQ(FilesOnClipboard().paths.empty(), c.cleared) << c.what;
        // In every case b.txt has moved, even when the clipboard is kept.
        EXPECT_FALSE(fs::exists(P("one/b.txt"))) << c.what << ": the other file moved";
    }
}

// GNOME's file managers of the 3.30 to 43 years mark a cut only in plain text.
TEST_F(FileListCommandsTest, ACutMarkedTheOlderGnomeWayIsMoved) {
    // setMimeData takes ownership of this object, so it isn't deleted here.
    auto* data = new QMimeData;
    // Only plain text is set, with the marker line, the word cut and a file URL; the paste must
    // still read it as a move.
    data->setText(QString::fromStdString("x-special/nautilus-clipboard\ncut\nfile://" +
                                         P("one/a.txt") + "\n"));
    QGuiApplication::clipboard()->setMimeData(data);
    Go("two");
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ReadAll(P("two/a.txt")), "a");
    EXPECT_FALSE(fs::exists(P("one/a.txt")));
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last(), "1 file(s) were moved");
    // The cut read from plain text also clears the clipboard after the move.
    EXPECT_TRUE(FilesOnClipboard().paths.empty());
}

// "中文.txt" named in GBK, as old books often are: the list shows it through the running code
// page, and every operation must reach the file by its bytes.
TEST_F(FileListCommandsTest, AFileNamedInGbkIsCopiedMovedRenamedAndTrashedByItsBytes) {
    // The file is created by these raw bytes. The caption checked below is how the list is
    // expected to show them.
    const std::string gbk = "\xD6\xD0\xCE\xC4.txt";
    dir.Write("one/" + gbk, "gbk");
    view.UpdateFileList();
    const QString shown = QStringLiteral("中文.txt");
    ASSERT_GE(RowOf(shown), 0);

    view.selectionModel()->setCurrentIndex(
        view.model()->index(RowOf(shown), 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Press(Qt::Key_C, Qt::ControlModifier);
    // The clipboard carries the bytes of the name, not the text shown.
    EXPECT_EQ(FilesOnClipboard().paths, std::vector<std::string>{P("one/" + gbk)});
    Go("two");
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ReadAll(P("two/" + gbk)), "gbk");

    // A rename picked by its shown caption must find the file by its bytes.
    view.model()->setData(view.model()->index(RowOf(shown), 0), "renamed.txt", Qt::EditRole);
    EXPECT_EQ(ReadAll(P("two/renamed.txt")), "gbk");
    EXPECT_FALSE(fs::exists(P("two/" + gbk)));

    Go("one");
    PrivateTrash trash(dir.Path() / "home");
    view.selectionModel()->setCurrentIndex(
        view.model()->index(RowOf(shown), 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // A file of that name already lies in the Trash without its info file: it stays.
    dir.Write("home/data/Trash/files/" + gbk, "older");
    dialogs.messageAnswers = {MsgResult::Yes};
    Press(Qt::Key_Delete);
    EXPECT_FALSE(fs::exists(P("one/" + gbk)));
    EXPECT_EQ(ReadAll(dir.Path() / ("home/data/Trash/files/" + gbk)), "older");
    // The name is taken in Trash/files, so the moved file gets ".2" added, and its info file is
    // named after that.
    EXPECT_EQ(ReadAll(dir.Path() / ("home/data/Trash/files/" + gbk + ".2")), "gbk");
    const std::string info = ReadAll(dir.Path() / ("home/data/Trash/info/" + gbk + ".2.trashinfo"));
    // The Path line holds the name's raw bytes percent-encoded, not the text shown for them.
    EXPECT_NE(info.find("/one/%D6%D0%CE%C4.txt\n"), std::string::npos) << info;
}

// "Drives" and a zip path ending in "|" are places with no real folder to write into.
TEST_F(FileListCommandsTest, NothingIsCreatedOrPastedInTheDriveListOrAnArchive) {
    PutFilesOnClipboard({{P("one/a.txt")}, ClipEffect::Copy});
    testing::WriteZip(dir.Path() / "two/books.zip", {{"in.txt", "zipped"}});
    view.SetZipEnabled(true);
    for (const QString& where :
         {QStringLiteral("Drives"), QString::fromStdString(P("two/books.zip") + "|")}) {
        view.SetDirectory(where);
        ASSERT_EQ(view.Directory(), where);
        // Each command below must do nothing here: no prompt, no message, and no change to disk or
        // clipboard.
        Press(Qt::Key_N, Qt::ControlModifier);
        commands.NewFolder();
        commands.PasteItems();
        view.selectAll();
        commands.DeleteItems();
        commands.CopyToClip(0);
        EXPECT_TRUE(dialogs.prompts.empty());
        EXPECT_TRUE(dialogs.messages.empty());
    }
    // The folder two/ still starts with the archive, and no new folder was made next to it.
    EXPECT_EQ(fs::directory_iterator(P("two"))->path().filename(), "books.zip");
    // CopyToClip(0) in these places did not replace the copy put on the clipboard earlier.
    EXPECT_EQ(FilesOnClipboard().paths, std::vector<std::string>{P("one/a.txt")});
}

// a.txt is kept after the answer No, b.txt moves and gone.txt fails, so only one move is counted.
TEST_F(FileListCommandsTest, ReportsFailuresAndCountsOnlyWhatWasDone) {
    dir.Write("two/a.txt", "old");
    PutFilesOnClipboard({{P("one/a.txt"), P("one/b.txt"), P("one/gone.txt")}, ClipEffect::Cut});
    Go("two");
    dialogs.messageAnswers = {MsgResult::No};  // keep the old a.txt
    commands.PasteItems();
    EXPECT_EQ(ReadAll(P("two/a.txt")), "old");
    EXPECT_EQ(ReadAll(P("one/a.txt")), "a");
    EXPECT_EQ(ReadAll(P("two/b.txt")), "b");
    EXPECT_EQ(status.last(), "1 file(s) were moved");
    // The first message is the question about a.txt, and the second is the Error naming the
    // missing file.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].caption, "Error");
    EXPECT_NE(dialogs.messages[1].text.find("gone.txt"), std::string::npos);
}

// A link to a file, or a hard link of it, pasted into the file's own folder: replacing the
// file by the pasted entry would leave a link to itself, or nothing, in place of the book.
TEST_F(FileListCommandsTest, PastingAFileOntoItselfLeavesItAndSaysSo) {
    dir.Write("two/x.txt", "book");
    // one/x.txt is a link to two/x.txt, and one/h.txt is a hard link to two/h.txt.
    fs::create_symlink("../two/x.txt", P("one/x.txt"));
    dir.Write("two/h.txt", "hard");
    fs::create_hard_link(P("two/h.txt"), P("one/h.txt"));
    struct Case {
        const char* name;
        int key;
        const char* status;
    };
    const Case cases[] = {
        {"x.txt", Qt::Key_C, "0 file(s) were copied"},
        {"x.txt", Qt::Key_X, "0 file(s) were moved"},
        {"h.txt", Qt::Key_C, "0 file(s) were copied"},
        {"h.txt", Qt::Key_X, "0 file(s) were moved"},
    };
    for (const Case& c : cases) {
        Go("one");
        view.UpdateFileList();
        Select({c.name});
        Press(c.key, Qt::ControlModifier);
        Go("two");
        dialogs.messages.clear();
        // Yes is queued so that if the code asked about replacing, the replacement would happen
        // and the checks below would fail.
        dialogs.messageAnswers = {MsgResult::Yes};  // a question would be answered "replace"
        Press(Qt::Key_V, Qt::ControlModifier);
        const std::string what = std::string(c.name) + " " + c.status;
        EXPECT_EQ(ReadAll(P("two/x.txt")), "book") << what;
        EXPECT_FALSE(fs::is_symlink(P("two/x.txt"))) << what;
        EXPECT_EQ(ReadAll(P("two/h.txt")), "hard") << what;
        // symlink_status checks the link itself, so the source entry in one/ is confirmed still
        // there, even after a cut.
        EXPECT_TRUE(fs::exists(fs::symlink_status(P(std::string("one/") + c.name)))) << what;
        EXPECT_EQ(status.last(), c.status) << what;
        ASSERT_EQ(dialogs.messages.size(), 1u) << what;
        EXPECT_EQ(dialogs.messages[0].caption, "Information") << what;
        EXPECT_NE(dialogs.messages[0].text.find(P(std::string("one/") + c.name)), std::string::npos)
            << dialogs.messages[0].text;
        dialogs.messageAnswers.clear();
    }
}

TEST_F(FileListCommandsTest, AFolderIsNeverPastedIntoItselfOrItsSubfolder) {
    // The deeper level lets a paste into a grandchild of the source folder be checked too.
    dir.Write("one/sub/deeper/d.txt", "d");
    for (const int key : {Qt::Key_C, Qt::Key_X}) {
        for (const char* into : {"one/sub", "one/sub/deeper"}) {
            Go("one");
            Select({"sub"});
            Press(key, Qt::ControlModifier);
            Go(into);
            dialogs.messages.clear();
            // Two Yes answers are ready, so any question about replacing would be answered yes.
            dialogs.messageAnswers = {MsgResult::Yes, MsgResult::Yes};
            Press(Qt::Key_V, Qt::ControlModifier);
            EXPECT_FALSE(fs::exists(P(std::string(into) + "/sub"))) << into;
            EXPECT_EQ(ReadAll(P("one/sub/inner.txt")), "inner") << into;
            EXPECT_EQ(ReadAll(P("one/sub/deeper/d.txt")), "d") << into;
            // One Error per paste, and nothing is copied or moved.
            ASSERT_EQ(dialogs.messages.size(), 1u) << into;
            EXPECT_EQ(dialogs.messages[0].caption, "Error") << into;
            EXPECT_TRUE(status.last().startsWith("0 file(s) were ")) << into;
        }
    }
}

TEST_F(FileListCommandsTest, ACancelledPasteSaysWhatWasAndWasNotDone) {
    dir.Write("two/b.txt", "old");
    PutFilesOnClipboard({{P("one/a.txt"), P("one/b.txt"), P("one/c.txt")}, ClipEffect::Copy});
    Go("two");
    // a.txt is copied, the question about b.txt is cancelled, and c.txt is never reached.
    dialogs.messageAnswers = {MsgResult::Cancel};
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ReadAll(P("two/a.txt")), "a");
    EXPECT_EQ(ReadAll(P("two/b.txt")), "old");
    EXPECT_FALSE(fs::exists(P("two/c.txt")));
    // The status gives the count done, the total on the clipboard, and the word cancelled.
    EXPECT_EQ(status.last(), "Copied 1 of 3 file(s); cancelled.");
}

TEST_F(FileListCommandsTest, SendToAFolderAsksBeforeReplacingAndNeverPutsAFileOntoItself) {
    // Here links back to one/, the folder b.txt is already in, and Two links to two/, where an old
    // b.txt waits.
    fs::create_directory_symlink(P("one"), P("sendto/Here"));
    fs::create_directory_symlink(P("two"), P("sendto/Two"));
    dir.Write("two/b.txt", "old");
    struct Case {
        const char* item;
        MsgResult answer;
        const char* inTwo;
        const char* caption;
        const char* status;
    };
    // Send_To4 reaches the file's own folder, so only an Information message comes. Send_To5
    // reaches two/ and asks before replacing; No keeps "old" and Yes writes "b".
    const Case cases[] = {
        {"Send_To4", MsgResult::Yes, "old", "Information", "0 file(s) were copied"},
        {"Send_To5", MsgResult::No, "old", "Confirm", "0 file(s) were copied"},
        {"Send_To5", MsgResult::Yes, "b", "Confirm", "1 file(s) were copied"},
    };
    for (const Case& c : cases) {
        Select({"b.txt"});
        // The menu is built before each run because RunMenuItem finds the send-to entries it read.
        std::unique_ptr<QMenu> menu = commands.BuildContextMenu();  // reads the entries
        dialogs.messages.clear();
        dialogs.messageAnswers = {c.answer};
        commands.RunMenuItem(c.item);
        EXPECT_EQ(ReadAll(P("one/b.txt")), "b") << c.item;
        EXPECT_EQ(ReadAll(P("two/b.txt")), c.inTwo) << c.item;
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.item;
        EXPECT_EQ(dialogs.messages[0].caption, c.caption) << c.item;
        EXPECT_EQ(status.last(), c.status) << c.item;
    }
}

TEST_F(FileListCommandsTest, DeletedNamesAreRecordedSoTheTrashCanPutThemBack) {
    PrivateTrash trash(dir.Path() / "home");
    dir.Write("one/line\nbreak.txt", "l");
    dir.Write("one/Path=x\nPath=y", "p");
    dir.Write("one/50% off.txt", "o");
    view.UpdateFileList();
    view.selectAll();
    dialogs.messageAnswers.assign(8, MsgResult::Yes);
    Press(Qt::Key_Delete);
    for (const std::string name : {"line\nbreak.txt", "Path=x\nPath=y", "50% off.txt", "a.txt"}) {
        EXPECT_FALSE(fs::exists(P("one/" + name))) << name;
        const std::string info =
            ReadAll(dir.Path() / ("home/data/Trash/info/" + name + ".trashinfo"));
        const std::size_t start = info.find("\nPath=");
        ASSERT_NE(start, std::string::npos) << info;
        const std::size_t end = info.find('\n', start + 1);
        EXPECT_EQ(TrashPathDecoded(info.substr(start + 6, end - start - 6)), P("one/" + name));
        EXPECT_EQ(std::count(info.begin(), info.end(), '\n'), 3) << info;
    }
    EXPECT_EQ(status.last(), "7 file(s) moved to the Trash");
}

TEST_F(FileListCommandsTest, DeleteOfAFileOnAnotherVolumeUsesThatVolumesTrash) {
    PrivateTrash trash(dir.Path() / "home");
    struct stat info {};
    ::stat(P("one").c_str(), &info);
    commands.Engine().SetTrashPlaces(
        {"", info.st_dev + 1, [this](const std::string&) { return dir.Path().string(); }});
    Select({"a.txt"});
    dialogs.messageAnswers = {MsgResult::Yes};
    Press(Qt::Key_Delete);
    const std::string own = ".Trash-" + std::to_string(::getuid());
    EXPECT_EQ(ReadAll(P(own + "/files/a.txt")), "a");
    EXPECT_NE(ReadAll(P(own + "/info/a.txt.trashinfo")).find("\nPath=one/a.txt\n"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(dir.Path() / "home/data/Trash/files/a.txt"));
    EXPECT_EQ(status.last(), "1 file(s) moved to the Trash");
}

// Each MenuFacts is a positional list of flags for the selection named in the case. The expected
// names follow ContextMenuItems order.
TEST(FileListMenuTest, EnablesItemsByWhatIsSelectedAndWhere) {
    struct Case {
        const char* what;
        MenuFacts facts;
        std::vector<std::string> enabled;
    };
    const Case cases[] = {
        {"nothing selected", {}, {"ItemOpPaste", "ItemFolder"}},
        {"one file",
         {true, false, false, false, true, false},
         {"ItemOpen", "ItemView", "SubMenuSend", "ItemOpCut", "ItemOpCopy", "ItemOpPaste",
          "ItemRename", "ItemDelete", "ItemFileAttr", "ItemFolder"}},
        {"two files",
         {true, false, false, false, false, false},
         {"ItemOpen", "ItemView", "SubMenuSend", "ItemOpCut", "ItemOpCopy", "ItemOpPaste",
          "ItemDelete", "ItemFileAttr", "ItemFolder"}},
        {"the parent entry",
         {true, false, false, true, true, true},
         {"ItemView", "ItemOpPaste", "ItemFolder"}},
        {"an archive member", {true, false, true, false, true, false}, {"ItemOpen"}},
        {"a drive", {true, true, false, false, true, true}, {"ItemView"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> enabled;
        for (const MenuItemSpec& item : ContextMenuItems()) {
            // Items with an empty name are skipped and never counted as enabled.
            if (*item.name != '\0' && MenuItemEnabled(item.name, c.facts)) {
                enabled.push_back(item.name);
            }
        }
        EXPECT_EQ(enabled, c.enabled) << c.what;
    }
    const MenuFacts folder{true, false, false, false, true, true};
    // With these folder facts, special items 0 and 4 are enabled while 1 and 2 are not. Item 5 is
    // enabled even with empty facts, while item 4 is not.
    EXPECT_TRUE(SendToItemEnabled(0, folder));
    EXPECT_FALSE(SendToItemEnabled(1, folder));
    EXPECT_FALSE(SendToItemEnabled(2, folder));
    EXPECT_TRUE(SendToItemEnabled(4, folder));
    EXPECT_FALSE(SendToItemEnabled(4, MenuFacts{}));
    EXPECT_TRUE(SendToItemEnabled(5, MenuFacts{}));
}

TEST_F(FileListCommandsTest, ContextMenuOffersTheSendToEntries) {
    auto names = [](QMenu& menu) {
        QStringList found;
        for (QAction* action : menu.actions()) {
            found.append(action->objectName());
            if (action->menu() != nullptr) {
                for (QAction* inner : action->menu()->actions()) {
                    found.append(inner->objectName());
                }
            }
        }
        return found;
    };
    Select({"a.txt"});
    std::unique_ptr<QMenu> bare = commands.BuildContextMenu();
    // With an empty sendto folder the fixed items 0 and 2 are offered and item 4 is not.
    EXPECT_TRUE(names(*bare).contains("Send_To0"));
    EXPECT_TRUE(names(*bare).contains("Send_To2"));
    EXPECT_FALSE(names(*bare).contains("Send_To4"));

    // A folder link and a launcher become items 4 and 5. The .txt file is not an entry, so there
    // is no item 6.
    fs::create_directory_symlink(P("two"), P("sendto/Books"));
    dir.Write(
        "sendto/reader.desktop",
        "[Desktop Entry]\nType=Application\nName=My Reader\nExec=/usr/bin/reader --open %f\n");
    dir.Write("sendto/notes.txt", "not an entry");
    std::unique_ptr<QMenu> menu = commands.BuildContextMenu();
    const QStringList all = names(*menu);
    EXPECT_TRUE(all.contains("Send_To4"));
    EXPECT_TRUE(all.contains("Send_To5"));
    EXPECT_FALSE(all.contains("Send_To6"));
    QAction* rename = menu->findChild<QAction*>("ItemRename");
    ASSERT_NE(rename, nullptr);
    EXPECT_TRUE(rename->isEnabled());

    commands.RunMenuItem("Send_To4");  // the folder link: copies
    EXPECT_EQ(ReadAll(P("two/a.txt")), "a");
    commands.RunMenuItem("Send_To5");  // the launcher: started with the path as one argument
    ASSERT_EQ(started.size(), 1);
    // Per the startProgram stub, the working folder comes last. %f became the full path as a
    // single argument, and the folder is the file's own.
    EXPECT_EQ(started[0],
              (QStringList{"/usr/bin/reader", "--open", QString::fromStdString(P("one/a.txt")),
                           QString::fromStdString(P("one"))}));
}

TEST_F(FileListCommandsTest, SendsToTheClipboardAndToAnotherFolder) {
    Select({"a.txt", "b.txt"});
    // Item 2 puts the full paths on the clipboard, one per line.
    commands.SendToSpecial(2);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromStdString(P("one/a.txt") + "\n" + P("one/b.txt")));

    dir.Write("one/gbk.txt", std::string("\xd6\xd0\xce\xc4", 4));
    view.UpdateFileList();
    Select({"gbk.txt"});
    // Item 1 puts the name as the list shows it, decoded from its bytes.
    commands.SendToSpecial(1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("中文"));

    Select({"a.txt", "c.txt"});
    // Item 0 asks for a folder through sendToPathRunner, passing an empty starting text, then
    // copies the selection there.
    commands.sendToPathRunner = [this](const QString& initial) {
        EXPECT_TRUE(initial.isEmpty());
        return QString::fromStdString(P("two"));
    };
    commands.SendToSpecial(0);
    EXPECT_EQ(ReadAll(P("two/a.txt")), "a");
    EXPECT_EQ(ReadAll(P("two/c.txt")), "c");
    EXPECT_EQ(status.last(), "2 file(s) were copied");
}

TEST_F(FileListCommandsTest, AttributesChangeOnlyTheOwnersWriteBit) {
    dir.Write("one/.hidden", "h");
    view.UpdateFileList();
    Select({".hidden"});
    std::optional<AttributeBoxes> shown;
    // The runner sees the current boxes and turns on both readOnly and system; only readOnly has
    // any effect on disk.
    commands.attributesRunner = [&shown](const QString& name, const AttributeBoxes& boxes) {
        EXPECT_EQ(name, ".hidden");
        shown = boxes;
        AttributeBoxes chosen = boxes;
        chosen.readOnly = true;
        chosen.system = true;  // shown disabled: never applied
        return std::optional<AttributeBoxes>(chosen);
    };
    commands.EditAttributes();
    ASSERT_TRUE(shown.has_value());
    EXPECT_FALSE(shown->readOnly);
    // A name starting with a dot is shown as hidden.
    EXPECT_TRUE(shown->hidden);
    struct stat info {};
    ASSERT_EQ(::stat(P("one/.hidden").c_str(), &info), 0);
    // Read-only is applied by clearing the owner's write bit; the content is untouched.
    EXPECT_EQ(info.st_mode & S_IWUSR, 0u);
    EXPECT_EQ(ReadAll(P("one/.hidden")), "h");
}

TEST_F(FileListCommandsTest, OpensWithTheDesktopAndReportsAFolderItCannotShow) {
    Select({"a.txt"});
    // Ctrl+W opens the file through openUrl as a local file URL.
    Press(Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString(P("one/a.txt"))));
    openSucceeds = false;
    // With opening made to fail, F3 reports the folder, written with its trailing slash.
    Press(Qt::Key_F3);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "ERROR - Can't Find file: " + P("one") + "/");
}

TEST(SendToTest, LauncherCommandsKeepTheFileOneArgument) {
    struct Case {
        std::string exec;
        QStringList expected;
    };
    // The file name holds a space, a semicolon and a shell substitution, and must still come
    // through as exactly one argument.
    const QString file = QStringLiteral("/books/a b;$(rm -rf x).txt");
    // The cases cover a %f field, no field code, where the file is appended, a quoted program path
    // with a space, dropped %i and %c with %f inside a word and %% giving %, and escaped quotes
    // inside quotes.
    const Case cases[] = {
        {"reader %f", {"reader", file}},
        {"reader", {"reader", file}},
        {"\"/opt/my reader/bin\" --new %U", {"/opt/my reader/bin", "--new", file}},
        {"reader %i %c --x=%f 100%%", {"reader", "--x=" + file, "100%"}},
        {"sh -c \"cat \\\"$0\\\"\" %f", {"sh", "-c", "cat \"$0\"", file}},
    };
    for (const Case& c : cases) {
        const auto command = LauncherCommand("[Desktop Entry]\nExec=" + c.exec + "\n");
        ASSERT_TRUE(command.has_value()) << c.exec;
        EXPECT_EQ(WithFile(*command, file), c.expected) << c.exec;
    }
    // There is no command without an Exec key, or when Exec sits outside the [Desktop Entry]
    // group.
    EXPECT_FALSE(LauncherCommand("[Desktop Entry]\nName=x\n").has_value());
    EXPECT_FALSE(LauncherCommand("[Other]\nExec=reader\n").has_value());
}

}  // namespace
}  // namespace vellumar
