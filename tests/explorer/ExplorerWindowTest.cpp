/*
 * Tests the explorer window at two levels: first the free functions that build the status-bar
 * texts and map keys to actions, then whole windows built by `ExplorerFixture` over a temporary
 * folder of books. The window tests drive the explorer through its commands (`ExecuteCommand` with
 * a tag), through key events sent to the list or to the focused control, and through hooks that
 * replace dialogs, the folder chooser and the URL opener. They then read back the list's entries,
 * selection, status panels, preview and command checks. Some also check the settings that `close`
 * writes into the shared `ApplicationState`.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDate>
#include <QDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QUrl>
#include <vector>

#include "ExplorerFixture.h"
#include "TestEnvironment.h"
#include "explorer/FileStatus.h"
#include "explorer/MainCommands.h"
#include "explorer/MainKeys.h"
#include "explorer/PathBox.h"
#include "explorer/TrayIcon.h"
#include "reader/VMBook.h"
#include "windows/HelpViewer.h"
#include "windows/StatusPanels.h"

namespace vellumar {
namespace {

using testing::ExplorerFixture;

// Builds a list entry whose date, type and `/b/` path are fixed, so each case varies only the
// name, the kind and the size; the size defaults to 0 and is stored as its decimal text.
FileEntry Entry(const QString& name, const QString& kind, qint64 size = 0) {
    FileEntry entry;
    entry.caption = name;
    entry.subItems[FileEntry::Size] = QString::number(size);
    entry.subItems[FileEntry::Date] = QStringLiteral("01/02/2024 10:00");
    entry.subItems[FileEntry::Type] = QStringLiteral("Text");
    entry.subItems[FileEntry::FullPath] = QStringLiteral("/b/") + name;
    entry.subItems[FileEntry::Kind] = kind;
    return entry;
}

// Of the eight entries, the parent folder and the two archives are not readable, which leaves five
// `.txt` files as the total in every place text.
TEST(FileStatusTest, SizesCountInThousandsAndThePlaceCountsReadableFilesOnly) {
    const std::vector<FileEntry> entries = {
        Entry("..", kKindDir),
        Entry("a.zip", kKindFile, 5),
        Entry("one.txt", kKindFile, 1000),
        Entry("two.txt", kKindFile, 1001),
        Entry("b.rar", kKindFile, 5),
        Entry("three.txt", kKindFile, 2999),
        Entry("four.txt", kKindFile, 0),
        Entry("five.txt", kKindFile, 7),
    };
    // One expectation per selected row: the "n/total" text and the joined size and date text.
    struct Case {
        int row;
        const char* place;
        const char* size;
    };
    // Row 5 is "3/5" because the `.rar` at row 4 is skipped in the count. Row 1, an archive,
    // counts as place 0. Sizes up to 1000 stay in bytes ("1000B"); above that they become
    // truncated thousands, so 1001 gives "1KB" and 2999 gives "2KB".
    for (const Case& c :
         {Case{2, "1/5", "1000B,01/02/2024 10:00"}, Case{3, "2/5", "1KB,01/02/2024 10:00"},
          Case{5, "3/5", "2KB,01/02/2024 10:00"}, Case{1, "0/5", "5B,01/02/2024 10:00"}}) {
        const FileStatusTexts texts = FileStatusOf(entries, c.row);
        EXPECT_EQ(texts.place.toStdString(), c.place) << c.row;
        EXPECT_EQ(texts.sizeAndDate.toStdString(), c.size) << c.row;
    }
    // A drive entry gets no size or date text, even with a nonzero size.
    FileEntry drive = Entry("/", kKindDrive, 100);
    EXPECT_TRUE(FileStatusOf({drive}, 0).sizeAndDate.isEmpty());
    EXPECT_FALSE(IsReadable(entries[1]));
    EXPECT_FALSE(IsReadable(entries[0]));
    EXPECT_TRUE(IsReadable(entries[2]));
}

// `MapExplorerKey` takes the dialog flag by reference and may clear it. The third argument is
// false here; the last check passes true and expects every key to be passed on.
TEST(ExplorerKeysTest, TheKeyMapFollowsTheDialogFlagAndWhereTheKeyWasTyped) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool dialogShown;
        KeyContext context;
        KeyAction action;
        int tag;
        bool dialogAfter;
    };
    // Short aliases so that each row of the table below fits on one or two lines.
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const KeyContext window = KeyContext::Window;
    const KeyContext field = KeyContext::TextField;
    const KeyContext reading = KeyContext::Reading;
    // Each row reads key, modifiers, dialog flag before, where the key was typed, expected action,
    // command tag (0 when no command runs) and dialog flag after. Apart from the Alt row, every
    // row that starts with the flag set ends with it cleared.
    const Case cases[] = {
        // The Esc that closed a dialog does nothing; the next one minimises.
        {Qt::Key_Escape, none, true, window, KeyAction::Swallow, 0, false},
        {Qt::Key_Escape, none, false, window, KeyAction::Minimize, 0, false},
        {Qt::Key_F1, none, true, window, KeyAction::Command, tag::kContents, false},
        {Qt::Key_T, Qt::ControlModifier, false, reading, KeyAction::Command, tag::kOptions, false},
        {Qt::Key_B, Qt::ControlModifier, false, window, KeyAction::Command, tag::kUseBookmark,
         false},
        {Qt::Key_Space, none, false, window, KeyAction::PreviewForward, 0, false},
        {Qt::Key_Space, Qt::ShiftModifier, false, window, KeyAction::PreviewBack, 0, false},
        {Qt::Key_O, Qt::ControlModifier, false, window, KeyAction::Command, tag::kOpenDir, false},
        {Qt::Key_A, Qt::ControlModifier, false, window, KeyAction::Command, tag::kSelectAll, false},
        // Keys of the explorer's own view do nothing while the reading window is in use.
        {Qt::Key_Space, none, false, reading, KeyAction::PassOn, 0, false},
        {Qt::Key_O, Qt::ControlModifier, false, reading, KeyAction::PassOn, 0, false},
        // A text field types its spaces and selects its own text; the window's commands stay.
        {Qt::Key_Space, none, false, field, KeyAction::PassOn, 0, false},
        {Qt::Key_Space, Qt::ShiftModifier, false, field, KeyAction::PassOn, 0, false},
        {Qt::Key_A, Qt::ControlModifier, false, field, KeyAction::PassOn, 0, false},
        {Qt::Key_O, Qt::ControlModifier, false, field, KeyAction::PassOn, 0, false},
        {Qt::Key_F1, none, false, field, KeyAction::Command, tag::kContents, false},
        {Qt::Key_T, Qt::ControlModifier, false, field, KeyAction::Command, tag::kOptions, false},
        // Alt keys belong to the menus and keep the dialog flag.
        {Qt::Key_F, Qt::AltModifier, true, window, KeyAction::PassOn, 0, true},
        {Qt::Key_Return, none, false, window, KeyAction::PassOn, 0, false},
    };
    // The flag is copied into a local because the map writes to it. Each case then starts from its
    // own table value.
    for (const Case& c : cases) {
        bool dialogShown = c.dialogShown;
        const KeyDecision decision =
            MapExplorerKey(c.key, c.modifiers, false, dialogShown, c.context);
        EXPECT_EQ(decision.action, c.action) << c.key;
        EXPECT_EQ(decision.tag, c.tag) << c.key;
        EXPECT_EQ(dialogShown, c.dialogAfter) << c.key;
    }
    // With the third argument true, even an Esc with no dialog shown is passed on instead of
    // minimising.
    bool dialogShown = false;
    EXPECT_EQ(MapExplorerKey(Qt::Key_Escape, Qt::NoModifier, true, dialogShown, KeyContext::Window)
                  .action,
              KeyAction::PassOn)
        << "nothing while the menu bar has the keys";
}

// Adds ways to send keys to the window and counts how often the folder chooser would have opened.
class ExplorerWindowTest : public ExplorerFixture {
protected:
    // Sends the key straight to the file list, whatever control has the focus.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&explorer->FileList(), &press);
    }

    /// A key typed into the control that has the window's focus, going first through the
    /// window's key map as every key does.
    void TypeKey(int key, Qt::KeyboardModifiers modifiers, const QString& text = QString()) {
        // `ASSERT_NE` in a void helper ends only this helper on failure, so the calling test goes
        // on without the key having been sent.
        QWidget* focus = explorer->focusWidget();
        ASSERT_NE(focus, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(focus, &press);
    }

    /// Types `text` key by key into the control that has the focus.
    void TypeText(const QString& text) {
        for (const QChar c : text) {
            // Qt's key codes for letters are the upper-case code points, so a typed letter gets
            // that key code while the event text keeps the original case.
            const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
            TypeKey(key, Qt::NoModifier, QString(c));
        }
    }

    // Hides the fixture's `Start` instead of overriding it, and installs a chooser that returns an
    // empty path. Tests can then see whether a key opened it without a dialog appearing.
    void Start() {
        ExplorerFixture::Start();
        explorer->SetFolderChooser([this] {
            ++folderChooserRuns;
            return QString();
        });
    }

    int folderChooserRuns = 0;
};

// Each case builds a bare `TFmMain` with no reading window and checks the folder the list and the
// path box start in. A documents folder is taken from the desktop's settings, then from a
// `Documents` folder, and otherwise the home folder is used. A remembered folder that no longer
// exists also falls back to home, while "Drives" is kept as remembered.
TEST_F(ExplorerWindowTest, AFirstStartShowsTheUsersDocumentsNotTheDataFolder) {
    const std::string user = dir.Path().string() + "/user";
    const std::string config = dir.Path().string() + "/config";
    struct Case {
        const char* what;
        std::string lastdir;
        const char* folder;    ///< made in the home folder first
        const char* userDirs;  ///< the desktop's user-dirs.dirs, when it has one
        std::string expected;
    };
    const Case cases[] = {
        {"a home folder alone", "", nullptr, nullptr, user + "/"},
        {"a Documents folder", "", "Documents", nullptr, user + "/Documents/"},
        {"the desktop's documents", "", "Papers", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n",
         user + "/Papers/"},
        {"the desktop's documents are gone", "", nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\n",
         user + "/"},
        {"a remembered folder that is gone", books + "gone/", nullptr, nullptr, user + "/"},
        {"the drive list remembered", "Drives", nullptr, nullptr, "Drives"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both folders are removed and made again, so folders and settings from the previous case
        // cannot change this one.
        std::filesystem::remove_all(user);
        std::filesystem::remove_all(config);
        std::filesystem::create_directories(user);
        std::filesystem::create_directories(config);
        if (c.folder != nullptr) {
            std::filesystem::create_directories(user + "/" + c.folder);
        }
        if (c.userDirs != nullptr) {
            // Written into the folder that `XDG_CONFIG_HOME` points to below, which is where the
            // desktop's `user-dirs.dirs` is read from.
            dir.Write("config/user-dirs.dirs", c.userDirs);
        }
        testing::ScopedEnv homeVariable("HOME", user);
        testing::ScopedEnv configVariable("XDG_CONFIG_HOME", config);
        ApplicationState fresh;
        LoadApplicationState(fresh, home, "", "/");
        // Set after loading, so whatever the data folder holds cannot change which folder the case
        // starts from.
        fresh.general.lastdir = c.lastdir;
        TFmMain window(fresh);
        EXPECT_EQ(window.FileList().Directory().toStdString(), c.expected);
        EXPECT_EQ(window.PathCombo().currentText().toStdString(), c.expected);
        // Whatever the case, the start folder is never the program's own data folder.
        EXPECT_NE(window.FileList().Directory().toStdString(), home);
    }
}

// Menu titles and command captions come from the command table, shortcut text and padding
// included, so the expected strings must match character for character.
TEST_F(ExplorerWindowTest, TheMenuBarAndTheCaptionsAreTheTablesOwn) {
    Start();
    QStringList menus;
    for (QAction* action : explorer->menuBar()->actions()) {
        menus << action->text();
    }
    EXPECT_EQ(menus.join(QLatin1Char(' ')).toStdString(),
              "&File &Edit &View &Speed F&avorite &Tools &Help");
    CommandTable& table = explorer->Commands();
    EXPECT_EQ(table.Caption(tag::kOpenDir), "&Open Dir...           CTRL+O");
    EXPECT_EQ(table.Caption(tag::kPreviewRight), "&Right");
    EXPECT_EQ(table.Caption(tag::kCleanFavorite), "&Clean Favorite         CTRL+L");
    EXPECT_EQ(table.Spec(tag::kCleanCards).hint, "Clean Book Cards");
}

TEST_F(ExplorerWindowTest, CommandsOfPartsNotBuiltStayDisabledUntilRegistered) {
    Book("a.txt", "text");
    Start();
    explorer->RefreshCommandStates();
    // The file commands are built (FileOpsLinkTest); these parts are not yet.
    for (int tag : {tag::kOptions, tag::kAddFavorite, tag::kCleanFavorite, tag::kCleanCards,
                    tag::kUseBookmark, tag::kSpeedOptions}) {
        EXPECT_FALSE(explorer->Commands().Enabled(tag)) << tag;
    }
    // Running a command that has no registered handler does nothing and the command stays
    // unavailable. Registering a handler makes it available and enabled at once, and the next run
    // calls it exactly once.
    int ran = 0;
    explorer->ExecuteCommand(tag::kOptions);
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(explorer->IsCommandAvailable(tag::kOptions));
    explorer->RegisterCommand(tag::kOptions, [&ran] { ++ran; });
    EXPECT_TRUE(explorer->IsCommandAvailable(tag::kOptions)) << "the reading window's entry too";
    EXPECT_TRUE(explorer->Commands().Enabled(tag::kOptions));
    explorer->ExecuteCommand(tag::kOptions);
    EXPECT_EQ(ran, 1);
    // Commands that need no registration, such as going up from the books folder and tag 571, are
    // enabled from the start.
    EXPECT_TRUE(explorer->Commands().Enabled(tag::kUpDirectory));
    EXPECT_TRUE(explorer->Commands().Enabled(571));
}

TEST_F(ExplorerWindowTest, TheEscThatClosedADialogDoesNotMinimiseButTheNextOneDoes) {
    Start();
    bool aboutShown = false;
    // The runner stands in for showing the dialog. It records whether the dialog was the About box
    // and checks that one of its labels starts with "Version ".
    explorer->SetDialogRunner([&aboutShown](QDialog& dialog) {
        aboutShown = dialog.windowTitle() == QLatin1String("About");
        bool version = false;
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            version = version || label->text().startsWith(QLatin1String("Version "));
        }
        EXPECT_TRUE(version);
    });
    explorer->ExecuteCommand(tag::kAbout);
    EXPECT_TRUE(aboutShown);
    // The dialog that just ran has set the dialog flag, so this Esc is swallowed and the window
    // neither minimises nor goes to the tray.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(explorer->isMinimized());
    EXPECT_FALSE(explorer->Tray().Shown());
    Key(Qt::Key_Escape);
    // Either outcome is accepted, because a minimise can end with the window minimised or with the
    // tray icon shown.
    EXPECT_TRUE(explorer->isMinimized() || explorer->Tray().Shown());
}

TEST_F(ExplorerWindowTest, TheListShowsDatesYearFirstAndLeavesHiddenEntriesOut) {
    const std::string book = Book("a.txt", "a");
    const std::string locked = Book("locked.txt", "r");
    // Removing the owner's write permission shows that a read-only file is still listed.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    Book(".hidden.txt", "h");
    std::filesystem::create_directories(books + ".config");
    std::filesystem::create_directories(books + "shelf");
    const auto mtime = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(book, mtime);
    Start();
    QStringList captions;
    for (const FileEntry& entry : explorer->FileList().State().Entries()) {
        captions << entry.caption;
    }
    // Entries whose names start with a dot, files and folders alike, are left out. The parent
    // entry comes first, then folders, then files.
    EXPECT_EQ(captions.join(QLatin1Char(' ')).toStdString(), ".. shelf a.txt locked.txt");
    ASSERT_TRUE(SelectInList(book));
    const QString date = explorer->SelectedEntry()->subItems[FileEntry::Date];
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    // The file's time was set to now, so its date text must begin with today's date written year
    // first, in "yyyy/MM/dd" form.
    EXPECT_TRUE(date.startsWith(today)) << date.toStdString();
}

TEST_F(ExplorerWindowTest, SelectAllSelectsTheFilesAndDoesNothingInTheDriveList) {
    Book("a.txt", "a");
    Book("b.txt", "b");
    std::filesystem::create_directories(books + "sub");
    Start();
    // Ctrl+A selects only the two files; the `sub` folder and the parent entry are not selected.
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(explorer->FileList().selectionModel()->selectedRows().size(), 2);

    // In the drive list, select all selects nothing and going up is disabled, because there is no
    // folder above the drives.
    explorer->FileList().SetDirectory(QStringLiteral("Drives"));
    explorer->FileList().clearSelection();
    explorer->ExecuteCommand(tag::kSelectAll);
    EXPECT_TRUE(explorer->FileList().selectionModel()->selectedRows().isEmpty());
    EXPECT_FALSE(explorer->Commands().Enabled(tag::kUpDirectory));
}

TEST_F(ExplorerWindowTest, APreviewHiddenAtStartComesBackOnTheSideSet) {
    // The settings file is written before `Start` loads it. The preview starts hidden, and the
    // side it is on is set to the right.
    dir.Write("data/Vellumar.dat", "[general]\npreview=0\npreviewright=1\n");
    Start();
    EXPECT_FALSE(explorer->Preview().isVisible());
    EXPECT_FALSE(explorer->Commands().Checked(tag::kPreview));
    explorer->ExecuteCommand(tag::kPreview);
    EXPECT_TRUE(explorer->Preview().isVisible());
    auto* splitter = explorer->findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    // The list inside the splitter's first pane means the preview is on the right. Moving the
    // preview left swaps the panes and moves the check from one side command to the other.
    EXPECT_TRUE(splitter->widget(0)->isAncestorOf(&explorer->FileList()))
        << "the preview on the right, the list on the left";
    explorer->ExecuteCommand(tag::kPreviewLeft);
    EXPECT_TRUE(splitter->widget(1)->isAncestorOf(&explorer->FileList()));
    EXPECT_TRUE(explorer->Commands().Checked(tag::kPreviewLeft));
    EXPECT_FALSE(explorer->Commands().Checked(tag::kPreviewRight));
}

TEST_F(ExplorerWindowTest, TheStatusBarFollowsTheSelection) {
    Book("a.txt", std::string(1001, 'a'));
    Book("b.txt", "b");
    Start();
    // Passing false selects the book without opening it for reading, which is enough for the
    // status panels and the title to follow it.
    ASSERT_TRUE(explorer->OpenPath(books + "a.txt", false));
    StatusPanels& status = explorer->Status();
    // Panel 1 is the place among readable files, panel 2 the name and panel 3 the size and date;
    // 1001 bytes shows as "1KB," as in the status test.
    EXPECT_EQ(status.Text(1).toStdString(), "1/2");
    EXPECT_EQ(status.Text(2).toStdString(), "a.txt");
    EXPECT_TRUE(status.Text(3).startsWith(QLatin1String("1KB,")));
    EXPECT_EQ(explorer->windowTitle().toStdString(), books + "a.txt - Vellumar");
    Key(Qt::Key_Down);
    // Row 0 is the parent entry, so row 2 is `b.txt`, the second of two readable files. Its first
    // line appears in the preview.
    explorer->FileList().selectionModel()->setCurrentIndex(
        explorer->FileList().model()->index(2, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(status.Text(1).toStdString(), "2/2");
    EXPECT_EQ(explorer->Preview().Lines().Line(0), "b");
    EXPECT_TRUE(explorer->Commands().Enabled(tag::kReadMode));
}

TEST_F(ExplorerWindowTest, AFolderAnArchiveOrTheParentEntryClearsThePreview) {
    const std::string book = Book("a.txt", "the book's own text");
    std::filesystem::create_directories(books + "shelf");
    const std::string archive = Book("b.zip", "not really an archive");
    Start();
    // For the parent entry, `filename()` of "books/.." is "..", which is what panel 2 must show. A
    // folder or an archive shows its own name there.
    for (const std::string& other : {books + "shelf", archive, books + ".."}) {
        SCOPED_TRACE(other);
        ASSERT_TRUE(SelectInList(book));
        // The book is selected before each case, so the clearing seen afterwards is caused by that
        // case's selection.
        ASSERT_EQ(explorer->Preview().Lines().Line(0), "the book's own text");
        ASSERT_TRUE(SelectInList(other));
        EXPECT_TRUE(explorer->Preview().Lines().Empty());
        EXPECT_EQ(explorer->Preview().Title(), "");
        EXPECT_EQ(explorer->windowTitle().toStdString(), "Vellumar");
        EXPECT_EQ(explorer->Status().Text(2).toStdString(),
                  std::filesystem::path(other).filename().string());
    }
}

TEST_F(ExplorerWindowTest, ThePathBoxGoesToFoldersThatExistAndKeepsThemAsHistory) {
    std::filesystem::create_directories(books + "sub");
    Start();
    PathBox& box = explorer->PathCombo();
    box.setEditText(QString::fromStdString(books + "sub"));
    // Confirming an existing folder goes there, writes it back with a trailing slash and adds one
    // history entry.
    box.Confirm();
    EXPECT_EQ(explorer->FileList().Directory().toStdString(), books + "sub/");
    EXPECT_EQ(box.currentText().toStdString(), books + "sub/");
    EXPECT_EQ(box.count(), 1);

    box.setEditText(QStringLiteral("/no/such/folder"));
    // A folder that does not exist changes nothing: the list stays where it was, the box shows the
    // current folder again and the history does not grow.
    box.Confirm();
    EXPECT_EQ(explorer->FileList().Directory().toStdString(), books + "sub/");
    EXPECT_EQ(box.currentText().toStdString(), books + "sub/");
    EXPECT_EQ(box.count(), 1);

    // The box follows the list when going up with a command as well, not only when a path is
    // typed.
    explorer->ExecuteCommand(tag::kUpDirectory);
    EXPECT_EQ(box.currentText().toStdString(), books);
}

TEST_F(ExplorerWindowTest, ThePathBoxTakesSpacesAndItsOwnSelectAll) {
    Book("a.txt", "a");
    Book("b.txt", "b");
    const std::string spaced = books + "my books";
    std::filesystem::create_directories(spaced);
    Start();
    PathBox& box = explorer->PathCombo();
    QLineEdit* field = box.lineEdit();
    ASSERT_NE(field, nullptr);
    box.setFocus();
    field->setText(QString::fromStdString(books + "my"));
    field->end(false);
    // Both spaces, with and without Shift, reach the field instead of being taken as the list's
    // preview keys. `backspace` then removes one of them, leaving "my " for "books" to complete.
    TypeKey(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    TypeKey(Qt::Key_Space, Qt::ShiftModifier, QStringLiteral(" "));
    EXPECT_EQ(field->text().toStdString(), books + "my  ");
    field->backspace();
    field->insert(QStringLiteral("books"));
    // Ctrl+A selects the field's text. The list's selection is checked to be at most one row, so
    // the list's select all did not run.
    TypeKey(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->selectedText().toStdString(), spaced) << "the field's text, not the files";
    EXPECT_LE(explorer->FileList().selectionModel()->selectedRows().size(), 1);
    TypeKey(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(folderChooserRuns, 0) << "Ctrl+O in the field opens no folder chooser";
    TypeKey(Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(explorer->FileList().Directory().toStdString(), spaced + "/");

    // The folder tree's box is read only: the window's keys stay the window's there.
    explorer->FileList().SetDirectory(QString::fromStdString(books));
    // Found by its object name; the tool bar shows this box only when the window is wide enough.
    auto* tree = explorer->findChild<QLineEdit*>(QStringLiteral("LsDirTreeCombo251"));
    ASSERT_NE(tree, nullptr);
    explorer->resize(1800, 600);  // wide enough for the tool bar to show the box
    QCoreApplication::processEvents();
    ASSERT_TRUE(tree->isVisible());
    tree->setFocus();
    TypeKey(Qt::Key_A, Qt::ControlModifier);
    // In the read-only tree box, Ctrl+A still reaches the window's command and selects the two
    // files.
    EXPECT_EQ(explorer->FileList().selectionModel()->selectedRows().size(), 2);
}

// Typing part of a folder of the box's history, or the folder in other letters, goes nowhere:
// on this system "Sub" and "sub" are two folders.
TEST_F(ExplorerWindowTest, APartOfAFolderTypedInThePathBoxGoesNowhere) {
    std::filesystem::create_directories(books + "sub");
    std::filesystem::create_directories(books + "other");
    Start();
    explorer->activateWindow();
    // Waits up to 100 event rounds for the explorer to become the active window before any key is
    // typed.
    for (int round = 0; round < 100 && QApplication::activeWindow() != explorer.get(); ++round) {
        QCoreApplication::processEvents();
    }
    PathBox& box = explorer->PathCombo();
    box.setFocus();
    box.lineEdit()->clear();
    // Typed key by key, so each key passes through the window's key map as a real key would.
    TypeText(QString::fromStdString(books + "sub"));
    TypeKey(Qt::Key_Return, Qt::NoModifier);
    ASSERT_EQ(explorer->FileList().Directory().toStdString(), books + "sub/");
    // A prefix of a folder in the history, and the same folder in other letter case, both leave
    // the list in `other` and put that folder back into the box.
    for (const std::string& typed : {books + "s", books + "SUB/", books + "Sub"}) {
        SCOPED_TRACE(typed);
        explorer->FileList().SetDirectory(QString::fromStdString(books + "other/"));
        box.lineEdit()->clear();
        TypeText(QString::fromStdString(typed));
        TypeKey(Qt::Key_Return, Qt::NoModifier);
        EXPECT_EQ(explorer->FileList().Directory().toStdString(), books + "other/");
        EXPECT_EQ(box.currentText().toStdString(), books + "other/");
    }
    // A folder picked from what the box offers is gone to.
    box.lineEdit()->clear();
    TypeText(QString::fromStdString(books + "s"));
    // Typing the prefix opens the completer's popup. Down and Return sent to the popup pick its
    // first offer, which goes to `sub`.
    QWidget* offers = box.completer()->popup();
    ASSERT_TRUE(offers->isVisible());
    for (int key : {Qt::Key_Down, Qt::Key_Return}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);  // the open offers take keys
        QApplication::sendEvent(offers, &press);
    }
    EXPECT_EQ(explorer->FileList().Directory().toStdString(), books + "sub/");
}

TEST_F(ExplorerWindowTest, HelpAndTheMakersPagesShowInTheProgramsViewer) {
    Start();
    std::vector<QUrl> opened;
    // Records any URL handed to the outside opener. The list must stay empty, because every help
    // page here opens inside the program's own viewer.
    explorer->SetUrlOpener([&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    explorer->ExecuteCommand(tag::kContents);
    auto* viewer = explorer->findChild<HelpViewer*>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    // Each help command loads a local page from the `help` folder into the same viewer; only the
    // file name at the end changes.
    EXPECT_TRUE(viewer->Page().toLocalFile().endsWith(QLatin1String("help/index.html")));
    explorer->ExecuteCommand(tag::kKeyboard);
    EXPECT_TRUE(viewer->Page().toLocalFile().endsWith(QLatin1String("help/KeyCmd.html")));
    explorer->ExecuteCommand(tag::kWebSite);
    EXPECT_TRUE(viewer->Page().toLocalFile().endsWith(QLatin1String("help/website.html")));
    explorer->ExecuteCommand(tag::kPrivacy);
    EXPECT_TRUE(viewer->Page().toLocalFile().endsWith(QLatin1String("help/privacy.html")));
    EXPECT_TRUE(opened.empty());
}

TEST_F(ExplorerWindowTest, ViewStylesAreCheckedOneAtATimeAndArrangeSorts) {
    Book("b.txt", "bb");
    Book("a.txt", "aaaa");
    Start();
    // List and detail views are checked one at a time, and the list view hides column 1 while the
    // detail view shows it again.
    explorer->ExecuteCommand(tag::kList);
    EXPECT_TRUE(explorer->Commands().Checked(tag::kList));
    EXPECT_FALSE(explorer->Commands().Checked(tag::kDetail));
    EXPECT_TRUE(explorer->FileList().isColumnHidden(1));
    explorer->ExecuteCommand(tag::kDetail);
    EXPECT_FALSE(explorer->FileList().isColumnHidden(1));

    explorer->ExecuteCommand(572);  // by size
    // Three entries, because the parent entry stays first. Sorting by size puts `b.txt` with 2
    // bytes before `a.txt` with 4.
    const auto& entries = explorer->FileList().State().Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].caption.toStdString(), "b.txt");
    EXPECT_EQ(entries[2].caption.toStdString(), "a.txt");
}

TEST_F(ExplorerWindowTest, ToolAndStatusBarsFollowTheirChecksIntoTheSettings) {
    Start();
    // Both commands toggle bars that start shown, so one run of each hides them.
    explorer->ExecuteCommand(tag::kToolbar);
    explorer->ExecuteCommand(tag::kStatusbar);
    EXPECT_FALSE(explorer->statusBar()->isVisible());
    // Closing writes the window's settings into the shared state. That state then shows both bars
    // off, the current folder and a flag marking that the explorer was closed.
    ASSERT_TRUE(explorer->close());
    EXPECT_FALSE(state.general.toolbar);
    EXPECT_FALSE(state.general.statusbar);
    EXPECT_EQ(state.general.lastdir, books);
    EXPECT_TRUE(state.general.mainexit);
}

}  // namespace
}  // namespace vellumar
