/*
 * Checks how the file list state moves between folders, archives and the drive list. It also
 * checks which entry gets focus after each move and how often the path-change callback fires. The
 * fixture writes a shelf folder with a subfolder and a ZIP of three members, then counts
 * onPathChange calls. Tests open entries by caption, so RowOf and Focused turn captions into rows
 * and back. Archive members appear as "archive|member" paths and are listed, entered and loaded
 * like files in folders.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveFixture.h"
#include "FileListCaptions.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "browser/FileListState.h"

namespace vellumar {
namespace {

using testing::Captions;
using testing::TempDir;
using testing::WriteZip;

// Gives -1 when no entry has the caption, as QStringList::indexOf does.
int RowOf(const FileListState& list, const QString& caption) {
    return static_cast<int>(Captions(list).indexOf(caption));
}

// Gives an empty string when no row has focus.
QString Focused(const FileListState& list) {
    return list.FocusRow() < 0 ? QString() : list.Entries()[list.FocusRow()].caption;
}

class FileListNavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        books.Write("shelf/a.txt", "alpha");
        books.Write("shelf/deep/b.txt", "beta");
        WriteZip(books.Path() / "shelf/a.zip",
                 {{"x.txt", "ex"}, {"sub/y.txt", "why"}, {"z.doc", "zed"}});
        // Each SetDirectory call adds one, whether or not the folder changed.
        list.onPathChange = [this] { ++pathChanges; };
    }
    QString Folder(const std::string& relative) const {
        // Folders end in "/", which is the form Directory() reports.
        return QString::fromStdString((books.Path() / relative).string() + "/");
    }

    TempDir books;
    TempDir temp;
    FileListState list{temp.Path().string()};
    int pathChanges = 0;
};

TEST_F(FileListNavigationTest, DirectoryIgnoresMissingFoldersAndAlwaysReportsTheWrite) {
    list.SetDirectory(Folder("shelf"));
    EXPECT_EQ(list.Directory(), Folder("shelf"));
    EXPECT_EQ(pathChanges, 1);
    EXPECT_TRUE(Captions(list).contains("a.txt"));
    // Setting a folder also makes it the process's working directory.
    EXPECT_EQ(QDir::currentPath() + "/", Folder("shelf"));

    list.SetDirectory(Folder("missing"));
    list.SetDirectory(Folder("missing") + "a.zip|");
    EXPECT_EQ(list.Directory(), Folder("shelf"));
    // Two missing targets, one of them an archive inside a missing folder, leave the folder
    // unchanged yet still count: 1 + 2 = 3.
    EXPECT_EQ(pathChanges, 3);

    // Another spelling of the same folder does not list again but still reports.
    bool listed = false;
    list.onListed = [&] { listed = true; };
    // The path without its trailing "/" names the same folder: no new listing, but a fourth
    // report.
    list.SetDirectory(Folder("shelf").chopped(1));
    EXPECT_FALSE(listed);
    EXPECT_EQ(pathChanges, 4);

    // On this platform letter case makes another folder.
    list.SetDirectory(Folder("SHELF"));
    EXPECT_EQ(list.Directory(), Folder("shelf"));
}

TEST_F(FileListNavigationTest, GoingUpSelectsTheFolderWeCameFrom) {
    list.SetDirectory(Folder("shelf/deep"));
    list.OneLevelUp();
    EXPECT_EQ(list.Directory(), Folder("shelf"));
    // The folder just left gets focus in its parent.
    EXPECT_EQ(Focused(list), "deep");

    list.OpenEntry(RowOf(list, ".."));
    EXPECT_EQ(list.Directory(), QString::fromStdString(books.Path().string() + "/"));
    EXPECT_EQ(Focused(list), "shelf");
}

TEST_F(FileListNavigationTest, GoingUpFromTheRootReachesTheDriveList) {
    list.SetDirectory("/");
    ASSERT_EQ(Captions(list).first(), "..");
    // Row 0 is "..". Opening it from "/" goes to the drive list, with focus on the root volume.
    list.OpenEntry(0);
    EXPECT_EQ(list.Directory(), "Drives");
    ASSERT_GE(list.FocusRow(), 0);
    EXPECT_EQ(list.Entries()[list.FocusRow()].Path(), "/");
    // The drive list has its own columns; column 1 holds sizes in megabytes.
    EXPECT_EQ(list.Columns()[1].caption, "Size(MB)");

    list.OneLevelUp();  // nothing above the drive list
    EXPECT_EQ(list.Directory(), "Drives");
}

TEST_F(FileListNavigationTest, ArchivesAreEnteredAndLeftLikeFolders) {
    list.SetZipEnabled(true);
    // The mask hides z.doc inside the archive, while the sub folder and the archive itself stay
    // listed.
    list.SetMask("*.txt");
    list.SetDirectory(Folder("shelf"));
    list.OneLevelUp();
    list.SetDirectory(Folder("shelf"));  // focus comes back to the first entry
    // Entering an archive reports OpenedFile, and the list then shows its top level after the "|".
    EXPECT_EQ(list.OpenEntry(RowOf(list, "a.zip")), OpenResult::OpenedFile);
    EXPECT_EQ(list.Directory(), Folder("shelf") + "a.zip|");
    EXPECT_EQ(Captions(list), (QStringList{"..", "sub", "x.txt"}));
    EXPECT_EQ(list.Entries()[1].subItems[FileEntry::Type], "Compress Folder");
    EXPECT_EQ(list.Entries()[2].Path(), Folder("shelf") + "a.zip|x.txt");

    list.OpenEntry(RowOf(list, "sub"));
    EXPECT_EQ(list.Directory(), Folder("shelf") + "a.zip|sub/");
    EXPECT_EQ(Captions(list), (QStringList{"..", "y.txt"}));

    list.OneLevelUp();
    EXPECT_EQ(list.Directory(), Folder("shelf") + "a.zip|");
    // Each step up focuses the archive folder or archive just left.
    EXPECT_EQ(Focused(list), "sub");
    list.OneLevelUp();
    EXPECT_EQ(list.Directory(), Folder("shelf"));
    EXPECT_EQ(Focused(list), "a.zip");
}

TEST_F(FileListNavigationTest, MembersWithRawCodePageNamesAreListedDecoded) {
    // "书.txt" stored as GBK bytes, as many archivers write it.
    WriteZip(books.Path() / "gbk.zip", {{"\xCA\xE9.txt", "book"}});
    list.SetDirectory(QString::fromStdString((books.Path() / "gbk.zip").string() + "|"));
    // The caption must match UTF-8 text, so the list decodes the stored code-page bytes rather
    // than showing them raw.
    EXPECT_TRUE(Captions(list).contains(QString::fromUtf8("\xE4\xB9\xA6.txt")));
}

TEST_F(FileListNavigationTest, DamagedArchiveIsNotEnteredAndTheErrorIsShown) {
    // The bytes begin with a ZIP local header signature, so the file looks like an archive until
    // it is read.
    books.Write("shelf/bad.zip", "PK\x03\x04 this is not really an archive");
    testing::ScriptedDialogs dialogs;
    list.SetZipEnabled(true);
    list.SetDirectory(Folder("shelf"));
    EXPECT_EQ(list.OpenEntry(RowOf(list, "bad.zip")), OpenResult::Failed);
    // A failed open leaves the folder as it was and shows one message captioned "Error".
    EXPECT_EQ(list.Directory(), Folder("shelf"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Error");
}

TEST_F(FileListNavigationTest, ListedMembersLoadThroughTheList) {
    // The archive path is set directly, without SetZipEnabled, as in the code-page test.
    list.SetDirectory(Folder("shelf") + "a.zip|sub/");
    list.LoadFile(list.Entries()[RowOf(list, "y.txt")].Path(), 0, false);
    // Three bytes: the length of y.txt's content "why".
    EXPECT_EQ(list.LoadedLength(), 3);
    EXPECT_EQ(list.LoadedText().substr(0, 3), "why");
}

}  // namespace
}  // namespace vellumar
