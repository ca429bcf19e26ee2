/*
 * Tests the list view widget over a temporary folder that holds two text files and a subfolder,
 * covering its columns, how it reports selection, keyboard navigation and double-click handling.
 * The fixture fills the folder, sets the "*.txt" mask and counts the OnPathChange, OnEnterDown and
 * OnClick signals. Only then does it point the view at the folder, so that first path change is
 * already counted when each test begins. RowOf finds rows through the view's State() entries, so a
 * caption maps to the model row at the same position in the listing.
 */
#include "browser/LsFileListView25.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <string>

#include "TempDir.h"

namespace vellumar {
namespace {

using testing::TempDir;

class FileListViewTest : public ::testing::Test {
protected:
    // The signal connections are made before SetDirectory, which is why every test starts with
    // pathChanges at 1 and not 0.
    void SetUp() override {
        dir.Write("a.txt", std::string(100, 'a'));
        dir.Write("b.txt", std::string(23, 'b'));
        dir.Write("sub/c.txt", "c");
        view.SetMask("*.txt");
        QObject::connect(&view, &TLsFileListView25::OnPathChange, [this] { ++pathChanges; });
        QObject::connect(&view, &TLsFileListView25::OnEnterDown, [this] { ++enterDowns; });
        QObject::connect(&view, &TLsFileListView25::OnClick, [this] { ++clicks; });
        view.SetDirectory(Folder());
    }
    // The trailing slash matches what Directory() returns, and SelectedFile joins folder and name
    // without adding one, e.g. Folder() + "a.txt".
    QString Folder() const { return QString::fromStdString(dir.Path().string() + "/"); }
    // This is a linear search over the entries and returns -1 when no caption matches. A test can
    // therefore check for a row with EXPECT_GE(RowOf(name), 0).
    int RowOf(const QString& caption) const {
        const auto& entries = view.State().Entries();
        for (std::size_t row = 0; row < entries.size(); ++row) {
            if (entries[row].caption == caption) {
                return static_cast<int>(row);
            }
        }
        return -1;
    }
    // Rows is always added to the flags, so the whole row is selected. ClearAndSelect replaces the
    // selection, while Select adds to it, which is how the second test builds a selection of two
    // files.
    void Select(const QString& caption,
                QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect) {
        const QModelIndex index = view.model()->index(RowOf(caption), 0);
        view.selectionModel()->setCurrentIndex(index, how | QItemSelectionModel::Rows);
    }
    // Only a key press is sent, with no release. sendEvent delivers it synchronously, so the view
    // has already handled it when the next expectation runs.
    void Press(int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&view, &press);
    }

    TempDir dir;
    TempDir temp;
    // Members are built in declaration order, so temp already exists when its path is handed to
    // the view here. The view gets a null parent.
    TLsFileListView25 view{nullptr, temp.Path().string()};
    int pathChanges = 0;
    int enterDowns = 0;
    int clicks = 0;
};

// Four rows are listed: the parent, sub, a.txt and b.txt. sub/c.txt stays inside its folder. The
// model has five columns, but each entry still holds six subItems, and the Kind item ("file") is
// read from the entry because it has no column.
TEST_F(FileListViewTest, ShowsFiveColumnsAndKeepsSixSubItemsPerEntry) {
    EXPECT_EQ(pathChanges, 1);
    ASSERT_EQ(view.model()->rowCount(), 4);  // .., sub, a.txt, b.txt
    EXPECT_EQ(view.model()->columnCount(), 5);
    EXPECT_EQ(view.model()->headerData(0, Qt::Horizontal).toString(), "Name <<");
    EXPECT_EQ(view.model()->headerData(1, Qt::Horizontal).toString(), "Size(Bytes)");
    EXPECT_EQ(view.header()->sectionSize(0), 160);
    const int row = RowOf("a.txt");
    EXPECT_EQ(view.model()->index(row, 1).data().toString(), "100");
    EXPECT_EQ(view.State().Entries()[row].subItems[FileEntry::Kind], "file");
    EXPECT_EQ(view.font().family(), "Tahoma");
}

TEST_F(FileListViewTest, SelectionTellsTheCurrentFileAndTheCounts) {
    EXPECT_EQ(view.SelectedFile(), Folder() + "..");  // the first entry is selected
    Select("a.txt");
    EXPECT_EQ(view.SelectedFile(), Folder() + "a.txt");
    Select("b.txt", QItemSelectionModel::Select);
    EXPECT_EQ(view.SelectedFile(), Folder() + "b.txt");
    // The total is 100 + 23 = 123, the byte sizes of a.txt and b.txt.
    EXPECT_EQ(view.SelectedNumber(), 2);
    EXPECT_EQ(view.SelectedSize(), 123);

    // Moving the focus alone counts while something is selected.
    view.selectionModel()->setCurrentIndex(view.model()->index(RowOf("sub"), 0),
                                           QItemSelectionModel::NoUpdate);
    // While a selection exists, moving only the current index with NoUpdate still changes
    // SelectedFile, here to "sub".
    EXPECT_EQ(view.SelectedFile(), Folder() + "sub");
    view.selectionModel()->clearSelection();
    view.selectionModel()->setCurrentIndex(view.model()->index(RowOf("b.txt"), 0),
                                           QItemSelectionModel::NoUpdate);
    EXPECT_EQ(view.SelectedFile(), Folder() + "sub");  // kept when the selection empties
    // With nothing selected, SelectedNumber reports 4, the number of all rows, and SelectedSize is
    // 0.
    EXPECT_EQ(view.SelectedNumber(), 4);
    EXPECT_EQ(view.SelectedSize(), 0);
}

// Return on a folder enters it without emitting OnEnterDown. Backspace goes up and focuses the
// folder just left, and Down moves the focus while emitting OnClick once. Return on a file emits
// OnEnterDown and stays in the folder, and F5 lists the folder again.
TEST_F(FileListViewTest, KeysOpenGoUpAndReportMoves) {
    Select("sub");
    Press(Qt::Key_Return);
    EXPECT_EQ(view.Directory(), Folder() + "sub/");
    EXPECT_EQ(enterDowns, 0);

    Press(Qt::Key_Backspace);
    EXPECT_EQ(view.Directory(), Folder());
    // Going up puts the focus on the folder that was just left, not on the first row.
    EXPECT_EQ(view.SelectedFile(), Folder() + "sub");

    Press(Qt::Key_Down);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(view.SelectedFile(), Folder() + "a.txt");

    Press(Qt::Key_Return);
    EXPECT_EQ(enterDowns, 1);
    EXPECT_EQ(view.Directory(), Folder());

    dir.Write("new.txt", "n");
    // new.txt was written after the listing, so it can only appear after F5 lists the folder
    // again.
    Press(Qt::Key_F5);
    EXPECT_GE(RowOf("new.txt"), 0);
}

// The same double-click at (5, 5) in the viewport is sent twice, once with double-click disabled
// and once with it enabled. When enabled, the directory becomes sub/, the entry selected
// beforehand.
TEST_F(FileListViewTest, DoubleClickOpensOnlyWhenEnabled) {
    int doubleClicks = 0;
    QObject::connect(&view, &TLsFileListView25::OnDblClick, [&] { ++doubleClicks; });
    Select("sub");
    const QPointF where(5, 5);
    QMouseEvent disabled(QEvent::MouseButtonDblClick, where, where, Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
    view.SetDblClickEnabled(false);
    QApplication::sendEvent(view.viewport(), &disabled);
    // While disabled, the event neither emits OnDblClick nor changes the directory.
    EXPECT_EQ(doubleClicks, 0);
    EXPECT_EQ(view.Directory(), Folder());

    view.SetDblClickEnabled(true);
    QMouseEvent enabled(QEvent::MouseButtonDblClick, where, where, Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &enabled);
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(view.Directory(), Folder() + "sub/");
}

}  // namespace
}  // namespace vellumar
