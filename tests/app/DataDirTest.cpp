/*
 * Tests the choice of the data folder and where the executable lives. ChooseDataDir takes four
 * candidates in order and returns the first usable one, ending in "/", and creates it. An empty
 * candidate, an executable folder that cannot be written, and a relative third candidate are
 * passed over. The last candidate gets "/.config/vellumar/" appended.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "TempDir.h"
#include "platform/DataDir.h"

namespace vellumar {
namespace {

TEST(DataDirTest, ChoosesByTheRulesAndCreatesTheFolder) {
    testing::TempDir dir;
    std::string root = dir.Path().string();
    std::string exeDir = root + "/bin";
    std::filesystem::create_directory(exeDir);

    EXPECT_EQ(ChooseDataDir({root + "/home/data", exeDir, root + "/xdg", root}),
              root + "/home/data/");
    EXPECT_TRUE(std::filesystem::is_directory(root + "/home/data"));
    // A candidate that already ends in "/" is returned without a second slash.
    EXPECT_EQ(ChooseDataDir({"", exeDir + "/", root + "/xdg", root}), exeDir + "/");
    EXPECT_EQ(ChooseDataDir({"", "", root + "/xdg", root}), root + "/xdg/vellumar/");
    // The relative third candidate is passed over, so the choice falls to the fourth with
    // "/.config/vellumar/" appended.
    EXPECT_EQ(ChooseDataDir({"", "", "relative/xdg", root}), root + "/.config/vellumar/");
    EXPECT_TRUE(std::filesystem::is_directory(root + "/.config/vellumar"));
}

TEST(DataDirTest, AnExecutableFolderWithoutWriteAccessIsPassedOver) {
    // The superuser ignores permission bits, so the folder would stay writable and the test would
    // prove nothing.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may write everywhere";
    }
    testing::TempDir dir;
    std::string root = dir.Path().string();
    std::filesystem::create_directory(root + "/bin");
    std::filesystem::permissions(
        root + "/bin", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(ChooseDataDir({"", root + "/bin", root + "/xdg", root}), root + "/xdg/vellumar/");
    // Write access is restored so the temporary folder can be removed.
    std::filesystem::permissions(root + "/bin", std::filesystem::perms::owner_all);
}

TEST(DataDirTest, ExecutableFolderIsThisTestsFolder) {
    EXPECT_TRUE(std::filesystem::exists(
        ExecutableDir() + "/" +
        std::filesystem::read_symlink("/proc/self/exe").filename().string()));
}

}  // namespace
}  // namespace vellumar
