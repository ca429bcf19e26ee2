/*
 * Tests the two command-line readers. ModeOf picks the run mode from the first argument, and
 * ApplyPathArgument turns a path argument into the last folder, the last file and the mainexit
 * flag. Relative paths are resolved against the given folder and tidied into the file list's form.
 * A file sets mainexit false and a folder sets it true. Whether a path is a file depends on
 * whether it exists and whether its name contains a dot.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "app/CommandLine.h"

namespace vellumar {
namespace {

TEST(CommandLineTest, ModeComesFromTheExactFirstArgument) {
    EXPECT_EQ(ModeOf("/x"), RunMode::CloseInstances);
    EXPECT_EQ(ModeOf("-install"), RunMode::Install);
    // Matching is exact and case-sensitive: other casing, extra characters or a different prefix
    // all give Normal.
    for (const char* other : {"", "/X", "-Install", "/x/", "x", "--install"}) {
        EXPECT_EQ(ModeOf(other), RunMode::Normal) << other;
    }
}

TEST(CommandLineTest, APathOverridesTheLastPlace) {
    testing::TempDir dir;
    std::string root = dir.Path().string();
    dir.Write("books/novel.txt", "text");
    // Here v1.2 is a folder holding a file named readme without a dot.
    dir.Write("books/v1.2/readme", "text");
    struct Case {
        std::string argument;
        std::string lastdir;
        std::string lastfile;
        bool mainexit;
    };
    // Each case lists the argument, then the expected lastdir, lastfile and mainexit. For example,
    // the missing "missing.txt" still counts as a file by its dot, so lastdir becomes its folder,
    // lastfile empty and mainexit false.
    const Case cases[] = {
        {root + "/books/novel.txt", root + "/books", root + "/books/novel.txt", false},
        {root + "/books/missing.txt", root + "/books", "", false},
        {root + "/books", root + "/books", "", true},
        {root + "/books/", root + "/books/", "", true},
        // A folder with a dot in its name counts as a file; a file without one is a file, a
        // missing path without one a folder.
        {root + "/books/v1.2", root + "/books", root + "/books/v1.2", false},
        {root + "/books/v1.2/readme", root + "/books/v1.2", root + "/books/v1.2/readme", false},
        {root + "/books/v1.2/gone", root + "/books/v1.2/gone", "", true},
        {"books/novel.txt", root + "/books", root + "/books/novel.txt", false},
        {"./books/../books/novel.txt", root + "/books", root + "/books/novel.txt", false},
        {"books/", root + "/books/", "", true},
        {"/a.txt", "/", "", false},
        // Tidied as the file list writes its paths, so that the file is found in the list.
        {root + "//books/./novel.txt", root + "/books", root + "/books/novel.txt", false},
    };
    for (const Case& c : cases) {
        GeneralSettings general;
        general.lastdir = "/old";
        general.lastfile = "/old/book.txt";
        // mainexit starts as the opposite of the expected value, so every case proves the flag was
        // written.
        general.mainexit = !c.mainexit;
        ApplyPathArgument(c.argument, root, general);
        EXPECT_EQ(general.lastdir, c.lastdir) << c.argument;
        EXPECT_EQ(general.lastfile, c.lastfile) << c.argument;
        EXPECT_EQ(general.mainexit, c.mainexit) << c.argument;
    }
}

TEST(CommandLineTest, NoPathKeepsTheLastPlace) {
    GeneralSettings general;
    general.lastfile = "/old/book.txt";
    general.mainexit = false;
    // An empty argument leaves lastfile and mainexit exactly as they were.
    ApplyPathArgument("", "/tmp", general);
    EXPECT_EQ(general.lastfile, "/old/book.txt");
    EXPECT_FALSE(general.mainexit);
}

}  // namespace
}  // namespace vellumar
