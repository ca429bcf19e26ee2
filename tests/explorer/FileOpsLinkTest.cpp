#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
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

class FileOpsLinkTest : public testing::ExplorerFixture {
protected:
    QString Panel5() { return explorer->Status().Text(5); }
};

TEST_F(FileOpsLinkTest, TheFileCommandsRunTheListsOperations) {
    const std::string book = Book("a.txt", "text");
    fs::create_directories(dir.Path() / "other");
    Start();
    ASSERT_TRUE(SelectInList(book));
    explorer->RefreshCommandStates();
    for (int tag : {tag::kNewFolder, tag::kDelete, tag::kRename, tag::kAttributes, tag::kCut,
                    tag::kCopy, tag::kPaste}) {
        EXPECT_TRUE(explorer->Commands().Enabled(tag)) << tag;
    }

    explorer->ExecuteCommand(tag::kCopy);
    EXPECT_EQ(Panel5(), "1 file(s) copied to clipboard");
    EXPECT_EQ(FilesOnClipboard().paths, std::vector<std::string>{book});

    explorer->FileList().SetDirectory(QString::fromStdString((dir.Path() / "other/").string()));
    explorer->ExecuteCommand(tag::kPaste);
    EXPECT_EQ(testing::ReadAll(dir.Path() / "other/a.txt"), "text");
    EXPECT_EQ(Panel5(), "1 file(s) were copied");

    dialogs.textAnswers = {"Shelf"};
    explorer->ExecuteCommand(tag::kNewFolder);
    EXPECT_TRUE(fs::is_directory(dir.Path() / "other/Shelf"));
}

TEST_F(FileOpsLinkTest, TheToolBarsFileButtonsFollowTheSelection) {
    const std::string book = Book("a.txt", "text");
    Start();
    TLsFileListView25& list = explorer->FileList();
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
    select("..");  // no menu was opened in between
    EXPECT_FALSE(explorer->Commands().Enabled(tag::kCopy));
    EXPECT_FALSE(explorer->Commands().Enabled(tag::kCut));
}

TEST_F(FileOpsLinkTest, ANameBeingEditedTakesSpacesAndEsc) {
    const std::string book = Book("a.txt", "text");
    Start();
    ASSERT_TRUE(SelectInList(book));
    explorer->RefreshCommandStates();
    explorer->ExecuteCommand(tag::kRename);
    auto* editor = explorer->FileList().findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("my");
    editor->setCursorPosition(2);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(editor, &space);
    EXPECT_EQ(editor->text(), "my ");
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editor, &esc);
    EXPECT_FALSE(explorer->isMinimized());
    EXPECT_TRUE(fs::exists(book));
}

TEST_F(FileOpsLinkTest, TheTreeComboSitsBesideThePathBoxAndFollowsTheList) {
    fs::create_directories(dir.Path() / "books/sub");
    Start();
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
