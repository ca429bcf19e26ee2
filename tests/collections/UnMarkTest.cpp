/*
 * Tests the bookmark dialog TFmMark in its add mode (ShowAdd) and manage mode (ShowManage). Each
 * test installs a scripted runner with SetRunner before showing the dialog, and that runner clicks
 * buttons and presses keys while the dialog is open. FakeHost records what the dialog asks of the
 * reader: jumps, remembered positions, opened files and questions about leaving an edited book.
 * ScriptedDialogs records message boxes and hands out scripted answers. The bookmark file lives in
 * a temporary folder and holds one bookmark per line, with five fields separated by "?".
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <ctime>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "collections/CollectionFiles.h"
#include "collections/UnMark.h"

namespace vellumar {
namespace {

using testing::DriveWith;
using testing::FakeHost;
using testing::PressKey;
using testing::ReadAll;
using testing::ScriptedDialogs;
using testing::TempDir;

// Gives a fixed time, so the default bookmark name built from it is the same on every run whatever
// the clock says.
std::tm Noon() {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 12;
    when.tm_hour = 12;
    return when;
}

class BookmarksTest : public ::testing::Test {
protected:
    // The folder path ends in "/" because file paths are made by plain concatenation, as in
    // FilePath.
    std::string DataDir() const { return dir.Path().string() + "/"; }
    std::string FilePath() const { return DataDir() + kBookmarkFile; }
    // Collects column 0 of every grid row, which is the bookmark names in the order they are
    // shown.
    std::vector<std::string> Names(const TFmMark& marks) const {
        std::vector<std::string> names;
        for (int row = 0; row < marks.Ui().grid->rowCount(); ++row) {
            names.push_back(marks.Ui().grid->item(row, 0)->text().toStdString());
        }
        return names;
    }

    TempDir dir;
    FakeHost host;
    ScriptedDialogs dialogs;
};

// The dialog is destroyed at the end of the inner scope before the file is read back.
TEST_F(BookmarksTest, AddModeFillsTheFieldsAndEachAddGoesOnTop) {
    {
        TFmMark marks(DataDir(), host);
        marks.SetRunner(DriveWith([&](QDialog& dialog) {
            const TFmMark::Controls& ui = marks.Ui();
            EXPECT_TRUE(ui.addPanel->isVisible());
            EXPECT_FALSE(ui.managePanel->isVisible());
            // The default name is the book's base name, a dash, and digits built from the time
            // Noon returns.
            EXPECT_EQ(ui.name->text(), QStringLiteral("novel-261212120000"));
            EXPECT_EQ(ui.file->text(), QStringLiteral("/books/novel.txt"));
            EXPECT_EQ(ui.position->text(), QStringLiteral("5001"));
            EXPECT_EQ(ui.percent->text(), QStringLiteral("0%"));
            EXPECT_EQ(ui.text->text(), QStringLiteral("第一行"));
            // Adding does not close the dialog; the new bookmark appears in the grid at once.
            ui.add->click();
            EXPECT_EQ(ui.grid->rowCount(), 1);
            // The tab in this name comes back as a space in both the grid and the file.
            ui.name->setText(QStringLiteral("second\tone"));
            PressKey(ui.name, Qt::Key_Return);  // Enter adds
            // Adding with Enter also leaves the dialog open.
            EXPECT_TRUE(dialog.isVisible());
            ui.cancel->click();
        }));
        // Both added bookmarks are kept even though the runner leaves with Cancel.
        marks.ShowAdd({"/books/novel.txt", 5001, 1, 0, "第一行"}, Noon());
        // Each new bookmark goes above the earlier ones.
        EXPECT_EQ(Names(marks), (std::vector<std::string>{"second one", "novel-261212120000"}));
    }
    EXPECT_EQ(ReadAll(FilePath()),
              "second one?/books/novel.txt?5001?0%?第一行\n"
              "novel-261212120000?/books/novel.txt?5001?0%?第一行\n");
}

TEST_F(BookmarksTest, ANameWithAQuestionMarkIsRefused) {
    TFmMark marks(DataDir(), host);
    marks.SetRunner(DriveWith([&](QDialog&) {
        marks.Ui().name->setText(QStringLiteral("why?"));
        marks.Ui().add->click();
    }));
    // No bookmark is stored, because "?" separates the fields of each line in the file.
    marks.ShowAdd({"/b.txt", 1, 1, 4, ""}, Noon());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Error");
    EXPECT_EQ(dialogs.messages[0].text, "Bookmark name cannot include \"?\"!");
    EXPECT_TRUE(marks.List().IsEmpty());
}

TEST_F(BookmarksTest, ReadingJumpsInTheOpenBookOrStoresThePositionAndOpensTheOther) {
    dir.Write(kBookmarkFile,
              "here?/open.txt?300?10%?a\n"
              "there?/other.txt?700?20%?b\n"
              "gone?/gone.txt?900?30%?c\n");
    // Only the files in host.existing count as present, so /gone.txt is missing.
    host.currentFile = "/open.txt";
    host.readingActive = true;
    host.existing = {"/open.txt", "/other.txt"};
    TFmMark marks(DataDir(), host);

    int closedWith = 0;
    // The current row starts at 0, "here", whose file is the book being read, so the dialog only
    // jumps to offset 300: nothing is opened and no leave question is asked.
    marks.SetRunner(DriveWith([&](QDialog&) { marks.Ui().read->click(); }));
    marks.ShowManage();
    EXPECT_EQ(host.gotos, (std::vector<std::int64_t>{300}));
    EXPECT_TRUE(host.opened.empty());
    EXPECT_EQ(host.leaveQuestions, 0);

    host.readingActive = false;  // from the explorer: store, open, then read
    marks.SetRunner(DriveWith([&](QDialog& dialog) {
        // Row 1 holds "there", whose file is not the open book; Enter on the grid reads it like
        // the Read button does.
        marks.Ui().grid->setCurrentCell(1, 0);
        PressKey(marks.Ui().grid, Qt::Key_Return);
        // The runner records -1 if the dialog is still visible, or else the dialog's result code.
        closedWith = dialog.isVisible() ? -1 : dialog.result();
    }));
    marks.ShowManage();
    EXPECT_EQ(closedWith, QDialog::Accepted);
    // The stored offset is remembered under the other file before that file is opened for reading.
    EXPECT_EQ(host.remembered,
              (std::vector<std::pair<std::string, std::int64_t>>{{"/other.txt", 700}}));
    EXPECT_EQ(host.opened, (std::vector<std::pair<std::string, bool>>{{"/other.txt", true}}));
    EXPECT_EQ(host.openedForReading, 1);

    marks.SetRunner(DriveWith([&](QDialog& dialog) {
        // Row 2 points at a missing file: a message is shown, the dialog stays open and no
        // bookmark is dropped.
        marks.Ui().grid->setCurrentCell(2, 0);
        marks.Ui().read->click();
        closedWith = dialog.isVisible() ? -1 : dialog.result();
    }));
    marks.ShowManage();
    EXPECT_EQ(closedWith, -1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Information");
    EXPECT_EQ(dialogs.messages[0].text, "File /gone.txt not found!");
    EXPECT_EQ(marks.List().Size(), 3u);
}

TEST_F(BookmarksTest, AnEditedBookIsAskedAboutAndAnEmptyRowReadsNothing) {
    // The host refuses to leave an edited book, so the read stops after the one question and
    // nothing is stored or opened.
    host.allowLeaving = false;
    dir.Write(kBookmarkFile, "there?/other.txt?700?20%?b\n");
    TFmMark marks(DataDir(), host);
    marks.SetRunner(DriveWith([&](QDialog&) { marks.Ui().read->click(); }));
    marks.ShowManage();
    EXPECT_EQ(host.leaveQuestions, 1);
    EXPECT_TRUE(host.remembered.empty());
    EXPECT_TRUE(host.opened.empty());

    TempDir empty;
    // A folder with no bookmark file gives a grid with a single empty row; reading it asks
    // nothing, opens nothing and jumps nowhere.
    TFmMark none(empty.Path().string() + "/", host);
    none.SetRunner(DriveWith([&](QDialog&) { none.Ui().read->click(); }));
    none.ShowManage();
    EXPECT_EQ(host.leaveQuestions, 1);
    EXPECT_TRUE(host.opened.empty());
    EXPECT_TRUE(host.gotos.empty());
}

TEST_F(BookmarksTest, MovingAndDeletingFollowTheCurrentRowAndDeletingAsks) {
    dir.Write(kBookmarkFile, "a?/a?1?0%?\nb?/b?1?0%?\nc?/c?1?0%?\n");
    {
        TFmMark marks(DataDir(), host);
        marks.SetRunner(DriveWith([&](QDialog&) {
            const TFmMark::Controls& ui = marks.Ui();
            ui.grid->setCurrentCell(0, 0);
            // Up on the top row changes nothing.
            ui.up->click();
            EXPECT_EQ(Names(marks), (std::vector<std::string>{"a", "b", "c"}));
            // Each move takes the current row along with the bookmark it moves.
            ui.down->click();
            EXPECT_EQ(ui.grid->currentRow(), 1);
            ui.down->click();
            // The second down puts "a" at the bottom, and the third down does nothing there.
            ui.down->click();
            EXPECT_EQ(Names(marks), (std::vector<std::string>{"b", "c", "a"}));
            EXPECT_EQ(ui.grid->currentRow(), 2);

            // The answers are used in order: Cancel keeps "a", then Ok deletes it.
            dialogs.messageAnswers = {MsgResult::Cancel, MsgResult::Ok};
            ui.remove->click();
            EXPECT_EQ(marks.List().Size(), 3u);
            ui.remove->click();
            EXPECT_EQ(Names(marks), (std::vector<std::string>{"b", "c"}));
            ui.close->click();
        }));
        marks.ShowManage();
        ASSERT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(dialogs.messages[0].caption, "Confirm");
        EXPECT_EQ(dialogs.messages[0].text, "Do you want to delete the bookmark \"a\"?");
    }
    EXPECT_EQ(ReadAll(FilePath()), "b?/b?1?0%?\nc?/c?1?0%?\n");
}

// Deleting the last bookmark leaves one blank grid row, and the file stores it as five empty
// fields: four separators and a newline.
TEST_F(BookmarksTest, DeletingTheLastBookmarkStoresTheEmptyRow) {
    dir.Write(kBookmarkFile, "only?/o?1?0%?\n");
    {
        TFmMark marks(DataDir(), host);
        dialogs.messageAnswers = {MsgResult::Ok};
        marks.SetRunner(DriveWith([&](QDialog&) { marks.Ui().remove->click(); }));
        marks.ShowManage();
        EXPECT_EQ(marks.Ui().grid->rowCount(), 1);
        EXPECT_EQ(marks.Ui().grid->item(0, 0)->text(), QString());
    }
    EXPECT_EQ(ReadAll(FilePath()), "????\n");
}

// Only the first four columns are checked for width; Text Info is not.
TEST_F(BookmarksTest, TheGridCutsNoNamesOrPositions) {
    dir.Write(kBookmarkFile,
              "Chapter twelve, where the letter from the harbour master arrives?"
              "/books/a rather long folder name/novel.txt?123456789012?100%?text\n"
              "short?/b?1?0%?\n");
    TFmMark marks(DataDir(), host);
    // The headers are read before the dialog is shown; the widths are read while it is open.
    const QTableWidget& grid = *marks.Ui().grid;
    std::vector<std::string> headers;
    for (int column = 0; column < grid.columnCount(); ++column) {
        headers.push_back(grid.horizontalHeaderItem(column)->text().toStdString());
    }
    EXPECT_EQ(headers, (std::vector<std::string>{"Bookmark Name", "File Name", "Position",
                                                 "Percent", "Text Info"}));
    marks.SetRunner(DriveWith([&](QDialog&) {
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < grid.rowCount(); ++row) {
                const int needed =
                    grid.fontMetrics().horizontalAdvance(grid.item(row, column)->text());
                EXPECT_GT(grid.columnWidth(column), needed) << headers[column] << " row " << row;
            }
        }
    }));
    marks.ShowManage();
}

TEST_F(BookmarksTest, ARunThatOnlyReadsLeavesTheFileAlone) {
    // Rewritten lines end in "\n" as in the first test, so if this "\r\n" line comes back
    // unchanged, nothing was saved.
    const std::string stored = "x?/x.txt?12?0%?t\r\n";
    dir.Write(kBookmarkFile, stored);
    host.existing = {"/x.txt"};
    {
        TFmMark marks(DataDir(), host);
        marks.SetRunner(DriveWith([&](QDialog&) { marks.Ui().read->click(); }));
        marks.ShowManage();
    }
    EXPECT_EQ(ReadAll(FilePath()), stored);
}

}  // namespace
}  // namespace vellumar
