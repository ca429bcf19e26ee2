/*
 * Tests ListFolder, which lists a folder's entries under ListingOptions, and the EntryFormat
 * helpers for type names, attribute letters and date text. The fixture writes ten paths, some of
 * them dot-named and some nested, so the folders sub and .secret appear as well. CaptionCounts
 * turns a listing into counts per caption, so a test can check both presence and duplicates. The
 * date tests change global state through ApplyDateFormat and set it back to month-day-year order,
 * which the other tests expect.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <filesystem>
#include <map>

#include "TempDir.h"
#include "browser/EntryFormat.h"
#include "browser/FileListing.h"

namespace vellumar {
namespace {

using testing::TempDir;

QString FolderOf(const TempDir& dir) {
    return QString::fromStdString(dir.Path().string() + "/");
}

// Captions in listing order, each with how often it occurs.
std::map<QString, int> CaptionCounts(const std::vector<FileEntry>& entries) {
    // A std::map keeps the captions sorted, so two counts compare equal whatever order the entries
    // were listed in.
    std::map<QString, int> counts;
    for (const auto& entry : entries) {
        ++counts[entry.caption];
    }
    return counts;
}

class FileListingTest : public ::testing::Test {
protected:
    // The names written under sub/ and .secret/ create those folders. The names starting with a
    // dot are the ones the hidden-file option filters out.
    void SetUp() override {
        for (const char* name : {"a.txt", "a.htm", "a.html", "B.TXT", "c.zip", "d.rar", "notes",
                                 ".hidden.txt", "sub/inner.txt", ".secret/x.txt"}) {
            dir.Write(name, "text");
        }
    }
    TempDir dir;
};

// The mask is split at ';'. Each file here matches exactly one piece: a.htm matches only *.htm and
// a.html only *.html, and B.TXT matches *.txt despite the upper case. notes, c.zip and d.rar match
// no piece and are left out.
TEST_F(FileListingTest, MaskPiecesListEachMatchOnceAndIgnoreLetterCase) {
    ListingOptions options;
    options.mask = "*.txt;*.htm;*.html";
    const auto counts = CaptionCounts(ListFolder(FolderOf(dir), options));
    // "..", sub and .secret are listed although no mask piece matches them, because folders are
    // not filtered by the mask.
    const std::map<QString, int> expected = {{"..", 1},    {"sub", 1},   {".secret", 1},
                                             {"a.txt", 1}, {"B.TXT", 1}, {".hidden.txt", 1},
                                             {"a.htm", 1}, {"a.html", 1}};
    EXPECT_EQ(counts, expected);
}

TEST_F(FileListingTest, PassesFollowOptions) {
    struct Case {
        const char* what;
        ListingOptions options;
        QStringList present;
        QStringList absent;
    };
    // With zipEnabled, the archives c.zip and d.rar are listed even though the mask is *.txt.
    ListingOptions zip;
    zip.mask = "*.txt";
    zip.zipEnabled = true;
    ListingOptions noHidden;
    // This type list has no hidden entry, so both the dot-named file and the dot-named folder
    // disappear.
    noHidden.fileType = {TFileAttr::ftReadOnly, TFileAttr::ftArchive, TFileAttr::ftNormal};
    ListingOptions noFolders;
    noFolders.showFolders = false;
    const Case cases[] = {
        {"archives whatever the mask", zip, {"c.zip", "d.rar", "a.txt"}, {"a.htm", "notes"}},
        {"all names with *.*", ListingOptions{}, {"notes", "a.html", "c.zip"}, {}},
        {"hidden files and folders", noHidden, {"a.txt", "sub"}, {".hidden.txt", ".secret"}},
        {"no folders", noFolders, {"a.txt"}, {"..", "sub"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto counts = CaptionCounts(ListFolder(FolderOf(dir), c.options));
        for (const auto& name : c.present) {
            EXPECT_EQ(counts.count(name), 1u) << name.toStdString();
        }
        for (const auto& name : c.absent) {
            EXPECT_EQ(counts.count(name), 0u) << name.toStdString();
        }
    }
}

// a.txt matches both *.txt and a.*, and nothing removes the repeat, so it appears twice.
TEST_F(FileListingTest, FileMatchedByTwoPiecesIsListedTwice) {
    ListingOptions options;
    options.mask = "*.txt;a.*";
    EXPECT_EQ(CaptionCounts(ListFolder(FolderOf(dir), options))["a.txt"], 2);
}

TEST_F(FileListingTest, BadPiecesAddNothing) {
    ListingOptions options;
    // The empty pieces, the blank piece and the piece climbing out with ../ each add nothing, so
    // only *.txt contributes. With folders off, the size is exactly the three matching files.
    options.mask = ";../*.txt; ;*.txt;";
    options.showFolders = false;
    EXPECT_EQ(ListFolder(FolderOf(dir), options).size(), 3u);  // a.txt, B.TXT, .hidden.txt
}

TEST_F(FileListingTest, EntriesCarryTheirSixSubItems) {
    // The file gets a known size and a fixed modification time, so the Size and Date subitems can
    // be compared with exact text. The QFile closes at the end of the block, before the folder is
    // listed.
    dir.Write("big.txt", std::string(1234, 'x'));
    const QString file = QString::fromStdString((dir.Path() / "big.txt").string());
    const QDateTime stamp(QDate(2024, 3, 5), QTime(14, 30));
    {
        QFile handle(file);
        ASSERT_TRUE(handle.open(QIODevice::ReadWrite));
        ASSERT_TRUE(handle.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    // Year-month-day order is in force only while ListFolder runs, yet the entries keep that order
    // afterwards. The date text is therefore fixed when the listing is made.
    ApplyDateFormat({TDTFormat::dfYMD});
    ListingOptions options;
    options.mask = "big.txt";
    const auto entries = ListFolder(FolderOf(dir), options);
    ApplyDateFormat({TDTFormat::dfMDY});

    ASSERT_GE(entries.size(), 3u);
    const FileEntry& parent = entries[0];
    EXPECT_EQ(parent.caption, "..");
    // The parent entry carries the fixed size "0" and the fixed date "1900/01/01 01:00", not the
    // parent folder's real values.
    EXPECT_EQ(parent.subItems[FileEntry::Size], "0");
    EXPECT_EQ(parent.subItems[FileEntry::Date], "1900/01/01 01:00");
    EXPECT_EQ(parent.Path(), FolderOf(dir) + "..");
    EXPECT_EQ(parent.KindText(), "dir");

    // Files come after folders, so the only file matched, big.txt, is the last entry.
    const FileEntry& big = entries.back();
    EXPECT_EQ(big.caption, "big.txt");
    EXPECT_EQ(big.subItems[FileEntry::Size], "1234");
    EXPECT_FALSE(big.subItems[FileEntry::Type].isEmpty());
    EXPECT_EQ(big.subItems[FileEntry::Date], "2024/03/05 14:30");
    // A plain file with none of the flagged attributes gets an empty Attributes text.
    EXPECT_EQ(big.subItems[FileEntry::Attributes], "");
    EXPECT_EQ(big.Path(), file);
    EXPECT_EQ(big.KindText(), "file");
}

// An unknown extension gives the extension in upper case followed by " File". A name with no
// extension and no known type gives "". For a.txt the platform supplies its own name for plain
// text.
TEST(EntryFormatTest, TypeNamesFallBackToTheExtension) {
    EXPECT_EQ(FileTypeName("book.qqzz"), "QQZZ File");
    // Without an extension the name alone may still tell the type; unknown, there is none.
    EXPECT_FALSE(FileTypeName("README").isEmpty());
    EXPECT_EQ(FileTypeName("qqzzbook"), "");
    EXPECT_NE(FileTypeName("a.txt"), "TXT File");  // the platform knows plain text
}

// Letters always come in the order A, R, H, S, whatever order the flags were combined in. The
// directory flag adds no letter, so kDirectory | kSystem gives just "S".
TEST(EntryFormatTest, AttributeLettersInFixedOrder) {
    EXPECT_EQ(AttributeLetters(attr::kArchive | attr::kReadOnly), "AR");
    EXPECT_EQ(AttributeLetters(attr::kHidden | attr::kArchive | attr::kReadOnly), "ARH");
    EXPECT_EQ(AttributeLetters(attr::kDirectory | attr::kSystem), "S");
}

TEST(EntryFormatTest, DateOrderChangesOnlyForExactlyOneOrder) {
    const QDateTime time(QDate(2023, 12, 31), QTime(9, 5));
    EXPECT_EQ(FormatDateTime(time), "12/31/2023 09:05");
    ApplyDateFormat({TDTFormat::dfDMY});
    EXPECT_EQ(FormatDateTime(time), "31/12/2023 09:05");
    // With two orders given, the format stays as it was, day-month-year from the call above.
    ApplyDateFormat({TDTFormat::dfYMD, TDTFormat::dfMDY});
    EXPECT_EQ(FormatDateTime(time), "31/12/2023 09:05");
    ApplyDateFormat({TDTFormat::dfMDY});
    // The archive form drops the time of day and shows only the date.
    EXPECT_EQ(FormatArchiveDateTime(QDateTime(QDate(2023, 12, 31), QTime(0, 0))), "12/31/2023");
    // An invalid QDateTime gives empty text.
    EXPECT_EQ(FormatDateTime(QDateTime()), "");
}

}  // namespace
}  // namespace vellumar
