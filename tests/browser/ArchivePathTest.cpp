/*
 * Checks the free functions that split a path string into folder, name, archive and member parts
 * and join it again. A "|" after an archive file marks its members. The tests build real files in
 * a temporary folder, because a "|" counts only after a .zip or .rar file that exists on disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "browser/ArchivePath.h"

namespace vellumar {
namespace {

using testing::TempDir;

// One row of expectations: the input path, then what ParentPart, NamePart, InnerFolder and
// ArchivePart should give for it; an empty archive means the path is not inside one.
struct PathCase {
    std::string path;
    std::string parent;
    std::string name;
    std::string inner;
    std::string archive;
};

TEST(ArchivePathTest, SplitsFoldersArchivesAndMembers) {
    // A "|" splits off an archive only after a .zip or .rar file that is there: a file on disk
    // may be named with a "|" of its own, and a vanished archive's member is no member.
    TempDir dir;
    dir.Write("a.zip", "zip");
    dir.Write("b.RAR", "rar");
    dir.Write("c|d.zip", "zip");
    dir.Write("odd|name.txt", "text");
    const std::string b = dir.Path().string();
    const PathCase cases[] = {
        {b + "/a.txt", b + "/", "a.txt", "", ""},
        {b + "/", b + "/", "", "", ""},
        {b + "/a.zip|", b + "/a.zip|", "", "", b + "/a.zip"},
        {b + "/a.zip|x.txt", b + "/a.zip|", "x.txt", "", b + "/a.zip"},
        {b + "/a.zip|sub/x.txt", b + "/a.zip|sub/", "x.txt", "sub/", b + "/a.zip"},
        {b + "/a.zip|sub/deep/", b + "/a.zip|sub/deep/", "", "sub/deep/", b + "/a.zip"},
        {b + "/a.zip|a|b.txt", b + "/a.zip|", "a|b.txt", "", b + "/a.zip"},
        {b + "/b.RAR|x.txt", b + "/b.RAR|", "x.txt", "", b + "/b.RAR"},
        {b + "/c|d.zip|x.txt", b + "/c|d.zip|", "x.txt", "", b + "/c|d.zip"},
        {b + "/odd|name.txt", b + "/", "odd|name.txt", "", ""},
        {b + "/gone.zip|x.txt", b + "/", "gone.zip|x.txt", "", ""},
        {"plain", "", "plain", "", ""},
    };
    // SCOPED_TRACE puts the failing input in each failure message, so one bad row among the twelve
    // can be found.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ParentPart(c.path), c.parent);
        EXPECT_EQ(NamePart(c.path), c.name);
        EXPECT_EQ(InnerFolder(c.path), c.inner);
        EXPECT_EQ(ArchivePart(c.path), c.archive);
        // IsArchivePath is checked against the same rows: true exactly where an archive part is
        // expected.
        EXPECT_EQ(IsArchivePath(c.path), !c.archive.empty());
    }
}

// A path ending in the archive bar already ends a folder, so neither function adds a "/" after it.
TEST(ArchivePathTest, TrailingSlashAndJoinRespectArchiveBar) {
    EXPECT_EQ(WithTrailingSlash("/books"), "/books/");
    EXPECT_EQ(WithTrailingSlash("/books/"), "/books/");
    EXPECT_EQ(WithTrailingSlash("/b/a.zip|"), "/b/a.zip|");
    EXPECT_EQ(JoinPath("/books", "a.txt"), "/books/a.txt");
    EXPECT_EQ(JoinPath("/books/", "a.txt"), "/books/a.txt");
    EXPECT_EQ(JoinPath("/b/a.zip|", "x.txt"), "/b/a.zip|x.txt");
}

TEST(ArchivePathTest, RecognisesDriveListAndExtensions) {
    EXPECT_TRUE(IsDriveList("Drives"));
    EXPECT_TRUE(IsDriveList("dRIVES"));
    EXPECT_FALSE(IsDriveList("/Drives/"));
    // The dot in the folder name "b.d" does not count, so a dotless last component gives no
    // extension.
    EXPECT_EQ(ExtensionOf("/b.d/readme"), "");
    // Only the last suffix is taken, with its letter case kept.
    EXPECT_EQ(ExtensionOf("/b/a.tar.GZ"), ".GZ");
    TempDir dir;
    const std::string zip = dir.Write("a.zip", "zip").string();
    // InsideArchive needs the archive file to exist, so a real a.zip is written before the member
    // path is built on it.
    EXPECT_EQ(InsideArchive(zip + "|sub/x"), "sub/x");
}

}  // namespace
}  // namespace vellumar
