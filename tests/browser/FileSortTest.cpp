/*
 * Tests column sorting in FileListState and the helpers CompareEntries, WithSortMarker and
 * WithoutSortMarker. SortByColumn sorts ascending on a new column and reverses on a second click
 * of the same column. The header caption shows "<<" or ">>" for the direction, and the marker is
 * removed from the column left behind. UpdateFileList lists the folder again in the current
 * direction. Descending order reverses the whole list, putting ".." last, while within an
 * ascending sort folders still come before files.
 */
#include "browser/FileSort.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <string>

#include "FileListCaptions.h"
#include "TempDir.h"
#include "browser/FileListState.h"

namespace vellumar {
namespace {

using testing::Captions;
using testing::TempDir;

// Keeping only entries whose IsFile is true lets the size checks ignore the order of folders and
// "..".
QStringList Files(const FileListState& list) {
    QStringList files;
    for (const auto& entry : list.Entries()) {
        if (entry.IsFile()) {
            files << entry.caption;
        }
    }
    return files;
}

// Only four of the six subitems are filled. The kind ("dir", "file" or "drv") decides how an entry
// is ordered before any column is compared.
FileEntry Entry(const QString& caption, const QString& kind, const QString& size = "0",
                const QString& type = {}, const QString& date = {}) {
    FileEntry entry;
    entry.caption = caption;
    entry.subItems[FileEntry::Size] = size;
    entry.subItems[FileEntry::Type] = type;
    entry.subItems[FileEntry::Date] = date;
    entry.subItems[FileEntry::Kind] = kind;
    return entry;
}

class FileSortTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("b.txt", std::string(30, 'b'));
        dir.Write("A.txt", std::string(10, 'a'));
        dir.Write("c.txt", std::string(20, 'c'));
        dir.Write("zdir/x", "");
        dir.Write("adir/x", "");
        list.SetDirectory(QString::fromStdString(dir.Path().string()));
    }
    TempDir dir;
    TempDir temp;
    FileListState list{temp.Path().string()};
};

TEST_F(FileSortTest, NameClicksReverseTheOrderAndMoveTheMarker) {
    // The first listing is by name ascending: "..", then folders, then files ignoring letter case,
    // so A.txt comes before b.txt.
    EXPECT_EQ(Captions(list), (QStringList{"..", "adir", "zdir", "A.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(list.Columns()[0].caption, "Name <<");

    list.SortByColumn(0);
    EXPECT_EQ(Captions(list), (QStringList{"c.txt", "b.txt", "A.txt", "zdir", "adir", ".."}));
    EXPECT_EQ(list.Columns()[0].caption, "Name >>");

    list.UpdateFileList();  // a new listing keeps the direction
    EXPECT_EQ(Captions(list).first(), "c.txt");
    EXPECT_EQ(list.Columns()[0].caption, "Name >>");

    list.SortByColumn(1);
    // The sizes are 10 for A.txt, 20 for c.txt and 30 for b.txt.
    EXPECT_EQ(Files(list), (QStringList{"A.txt", "c.txt", "b.txt"}));
    EXPECT_EQ(list.Columns()[0].caption, "Name");
    EXPECT_EQ(list.Columns()[1].caption, "Size(Bytes) <<");
    EXPECT_EQ(Captions(list).first(), "zdir");  // folders still lead, whatever their size
    list.SortByColumn(1);
    EXPECT_EQ(Files(list), (QStringList{"b.txt", "c.txt", "A.txt"}));
    EXPECT_EQ(list.Columns()[1].caption, "Size(Bytes) >>");
    EXPECT_EQ(Captions(list).last(), "..");
}

// CompareEntries returns -1, 0 or 1. Sizes compare as numbers: "9" before "10" gives -1, where
// comparing as text would give 1, and "7" equals " 7". Ties give 0 without falling back to the
// name, as the equal dates show. Drives compare by name in every column, so "b" against "a" gives
// 1 despite sizes of 1 and 5.
TEST(FileSortRules, ComparisonByColumn) {
    struct Case {
        const char* what;
        FileEntry a;
        FileEntry b;
        int column;
        int expected;
    };
    const Case cases[] = {
        {"folders first", Entry("z", "dir"), Entry("a", "file"), 0, -1},
        {"files after folders", Entry("a", "file"), Entry("z", "dir"), 3, 1},
        {"parent before folders", Entry("..", "dir"), Entry("a", "dir"), 0, -1},
        {"names ignore letter case", Entry("b", "file"), Entry("A", "file"), 0, 1},
        {"sizes as numbers", Entry("a", "file", "9"), Entry("b", "file", "10"), 1, -1},
        {"equal sizes", Entry("a", "file", "7"), Entry("b", "file", " 7"), 1, 0},
        {"types ignore case", Entry("a", "file", "0", "text"), Entry("b", "file", "0", "TEXT"), 2,
         0},
        {"same minute is equal", Entry("a", "file", "0", "", "2024/03/05 14:30"),
         Entry("b", "file", "0", "", "2024/03/05 14:30"), 3, 0},
        {"earlier first", Entry("a", "file", "0", "", "2024/03/05 14:29"),
         Entry("b", "file", "0", "", "2024/03/05 14:30"), 3, -1},
        {"drives by name in every column", Entry("b", "drv", "1"), Entry("a", "drv", "5"), 1, 1},
    };
    // The date strings in the cases are written year first, so that order is applied for the loop
    // and month-day-year is restored afterwards.
    ApplyDateFormat({TDTFormat::dfYMD});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CompareEntries(c.a, c.b, c.column), c.expected);
    }
    ApplyDateFormat({TDTFormat::dfMDY});
}

// The second argument picks ">>" over "<<". A marker already present is replaced, not stacked, and
// WithoutSortMarker leaves an unmarked caption unchanged.
TEST(FileSortRules, MarkersComeAndGo) {
    EXPECT_EQ(WithSortMarker("Name", false), "Name <<");
    EXPECT_EQ(WithSortMarker("Name <<", true), "Name >>");
    EXPECT_EQ(WithoutSortMarker("Size(Bytes) >>"), "Size(Bytes)");
    EXPECT_EQ(WithoutSortMarker("Type"), "Type");
}

}  // namespace
}  // namespace vellumar
