#include <gtest/gtest.h>

#include "browser/ArchivePath.h"

namespace vellumar {
namespace {

struct PathCase {
    const char* path;
    const char* parent;
    const char* name;
    const char* inner;
    const char* archive;
};

TEST(ArchivePathTest, SplitsFoldersArchivesAndMembers) {
    const PathCase cases[] = {
        {"/books/a.txt", "/books/", "a.txt", "", ""},
        {"/books/", "/books/", "", "", ""},
        {"/books/a.zip|", "/books/a.zip|", "", "", "/books/a.zip"},
        {"/books/a.zip|x.txt", "/books/a.zip|", "x.txt", "", "/books/a.zip"},
        {"/books/a.zip|sub/x.txt", "/books/a.zip|sub/", "x.txt", "sub/", "/books/a.zip"},
        {"/books/a.zip|sub/deep/", "/books/a.zip|sub/deep/", "", "sub/deep/", "/books/a.zip"},
        {"plain", "", "plain", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ParentPart(c.path), c.parent);
        EXPECT_EQ(NamePart(c.path), c.name);
        EXPECT_EQ(InnerFolder(c.path), c.inner);
        EXPECT_EQ(ArchivePart(c.path), c.archive);
    }
}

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
    EXPECT_EQ(ExtensionOf("/b.d/readme"), "");
    EXPECT_EQ(ExtensionOf("/b/a.tar.GZ"), ".GZ");
    EXPECT_EQ(InsideArchive("/b/a.zip|sub/x"), "sub/x");
}

}  // namespace
}  // namespace vellumar
