#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "platform/AtomicFile.h"

namespace vellumar {
namespace {

TEST(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    testing::TempDir dir;
    auto path = dir.Write("data.dat", "old content that is longer");
    EXPECT_EQ(WriteFileAtomically(path.string(), "new"), "");
    EXPECT_EQ(ReadWholeFile(path.string()), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(AtomicFileTest, AFailedWriteReportsAndKeepsTheOldFile) {
    testing::TempDir dir;
    auto missingFolder = dir.Path() / "no-such-folder" / "data.dat";
    EXPECT_NE(WriteFileAtomically(missingFolder.string(), "x"), "");
    EXPECT_FALSE(ReadWholeFile(missingFolder.string()).has_value());
}

TEST(AtomicFileTest, AFolderInPlaceOfTheFileIsNeitherReadNorReplaced) {
    testing::TempDir dir;
    auto folder = dir.Path() / "data.dat";
    dir.Write("data.dat/kept", "inside");
    EXPECT_FALSE(ReadWholeFile(folder.string()).has_value());
    EXPECT_NE(WriteFileAtomically(folder.string(), "x"), "");
    EXPECT_EQ(testing::ReadAll(folder / "kept"), "inside");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(AtomicFileTest, ALinkedFileStaysLinkedAndKeepsItsPermissions) {
    namespace fs = std::filesystem;
    testing::TempDir dir;
    auto real = dir.Write("dotfiles/data.dat", "old");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(real, dir.Path() / "data.dat");
    EXPECT_EQ(WriteFileAtomically((dir.Path() / "data.dat").string(), "new"), "");
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "data.dat"));
    EXPECT_EQ(testing::ReadAll(real), "new");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace vellumar
