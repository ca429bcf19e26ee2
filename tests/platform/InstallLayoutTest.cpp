/*
 * Tests InstallLayout, which derives plugin and data folders from the executable's folder. An
 * executable in a folder named bin also looks in its prefix's lib/vellumar and share/vellumar,
 * after its own folder; any other folder is searched only beside itself. FindDataFile returns the
 * first regular file found in the data folders, or "" if there is none. ChooseDataDir picks the
 * folder for the user's data, and its result ends in "/".
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "platform/DataDir.h"
#include "platform/InstallLayout.h"

namespace vellumar {
namespace {

TEST(InstallLayoutTest, ABinFolderLooksBesideItselfThenInItsPrefix) {
    struct Case {
        std::string executableDir;
        std::vector<std::string> plugins;
        std::vector<std::string> data;
    };
    // Plugins: first the bin folder, then ../lib/vellumar. Data: first bin/data, then
    // ../share/vellumar. An empty executable folder yields no folders at all.
    const Case cases[] = {
        {"/opt/v/usr/bin",
         {"/opt/v/usr/bin", "/opt/v/usr/lib/vellumar"},
         {"/opt/v/usr/bin/data", "/opt/v/usr/share/vellumar"}},
        {"/home/me/build/bin",
         {"/home/me/build/bin", "/home/me/build/lib/vellumar"},
         {"/home/me/build/bin/data", "/home/me/build/share/vellumar"}},
        // Not a bin folder: a portable folder keeps everything beside the executable.
        {"/home/me/vellumar", {"/home/me/vellumar"}, {"/home/me/vellumar/data"}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        InstallLayout layout{c.executableDir};
        EXPECT_EQ(layout.PluginFolders(), c.plugins) << c.executableDir;
        EXPECT_EQ(layout.DataFolders(), c.data) << c.executableDir;
    }
}

TEST(InstallLayoutTest, DataFilesComeFromTheBuildTreeFirstThenTheInstall) {
    testing::TempDir dir;
    const std::string root = dir.Path().string();
    // poems.txt exists only in the install; help/index.html exists both beside the executable and
    // in the install.
    dir.Write("usr/share/vellumar/sample/poems.txt", "installed");
    dir.Write("usr/share/vellumar/help/index.html", "installed");
    dir.Write("usr/bin/data/help/index.html", "beside");
    // Makes folder.txt a directory, to show a matching name must also be a file.
    std::filesystem::create_directories(root + "/usr/share/vellumar/folder.txt");
    InstallLayout layout{root + "/usr/bin"};

    EXPECT_EQ(layout.FindDataFile("sample/poems.txt"),
              root + "/usr/share/vellumar/sample/poems.txt");
    // The copy under bin/data wins because that folder comes first in DataFolders.
    EXPECT_EQ(layout.FindDataFile("help/index.html"), root + "/usr/bin/data/help/index.html");
    EXPECT_EQ(layout.FindDataFile("missing.txt"), "");
    EXPECT_EQ(layout.FindDataFile("folder.txt"), "") << "a folder is not a data file";
}

TEST(InstallLayoutTest, AnInstalledProgramKeepsItsDataInTheUsersConfigFolder) {
    testing::TempDir dir;
    const std::string root = dir.Path().string();
    std::filesystem::create_directories(root + "/build/bin");
    std::filesystem::create_directories(root + "/prefix/bin");
    std::filesystem::create_directories(root + "/prefix/share/vellumar");

    EXPECT_FALSE(InstallLayout{root + "/build/bin"}.IsInstalled());
    // The only difference between the two trees is that prefix has share/vellumar, and that alone
    // makes it installed.
    EXPECT_TRUE(InstallLayout{root + "/prefix/bin"}.IsInstalled());
    // Both bin folders are writable; only the build tree's is used for the data files.
    EXPECT_EQ(ChooseDataDir({"", root + "/build/bin", root + "/xdg", root}), root + "/build/bin/");
    EXPECT_EQ(ChooseDataDir({"", root + "/prefix/bin", root + "/xdg", root}),
              root + "/xdg/vellumar/");
    // A non-empty first entry is used as it is, even for an installed program.
    EXPECT_EQ(ChooseDataDir({root + "/home", root + "/prefix/bin", root + "/xdg", root}),
              root + "/home/");
}

}  // namespace
}  // namespace vellumar
