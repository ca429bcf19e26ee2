/*
 * Checks how mounted volumes are listed and described. The cases cover the kind of volume taken
 * from file system type and device, the megabyte text for a size, the listing of every mount, and
 * the check that shows a message when a volume is not there.
 */
#include "browser/DriveList.h"

#include <gtest/gtest.h>

#include "ScriptedDialogs.h"

namespace vellumar {
namespace {

TEST(DriveListTest, VolumeKindsFromFileSystemAndDevice) {
    struct Case {
        const char* type;
        const char* device;
        const char* text;
    };
    // The network cases differ in both type and device form, so these rows alone do not show which
    // of the two decides. Types not known here give "Unknown".
    const Case cases[] = {
        {"tmpfs", "tmpfs", "RAM Disk"},
        {"nfs4", "server:/export", "Network Disk"},
        {"cifs", "//server/share", "Network Disk"},
        {"fuse.sshfs", "me@host:", "Network Disk"},
        {"iso9660", "/dev/sr0", "CD-ROM Disk"},
        {"overlay", "overlay", "Unknown"},
        {"proc", "proc", "Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(DriveTypeText(DriveTypeOf(c.type, c.device)), c.text);
    }
    EXPECT_EQ(DriveTypeText(DriveType::NoRootDir), "Not exist");
}

TEST(DriveListTest, MegabytesAreWholeThousandsOfKilobytesGrouped) {
    // The expected texts show the value divided by 1024 and then by 1000, with the rest dropped.
    // 999 * 1024 gives 999, under a thousand, so "0"; 1000 * 1024 gives exactly 1.
    EXPECT_EQ(DriveMegabytes(0), "0");
    EXPECT_EQ(DriveMegabytes(511), "0");
    EXPECT_EQ(DriveMegabytes(999 * 1024), "0");
    EXPECT_EQ(DriveMegabytes(1000 * 1024), "1");
    // Whole megabytes are grouped by threes with commas.
    EXPECT_EQ(DriveMegabytes(std::int64_t{1234567} * 1000 * 1024), "1,234,567");
}

TEST(DriveListTest, EveryMountedVolumeIsListedWithItsRoot) {
    const auto drives = ListDrives();
    ASSERT_FALSE(drives.empty());
    bool root = false;
    for (const auto& drive : drives) {
        EXPECT_EQ(drive.KindText(), "drv");
        EXPECT_TRUE(drive.Path().endsWith(u'/'));
        // The root "/" must be among the drives, so the list cannot be empty on any system that
        // has the root mounted.
        root = root || drive.Path() == "/";
    }
    EXPECT_TRUE(root);
}

TEST(DriveListTest, CheckDriveTellsWhenAVolumeIsNotReady) {
    // While it lives, dialogs gathers the messages CheckDrive would show, so they can be counted
    // and read.
    testing::ScriptedDialogs dialogs;
    EXPECT_TRUE(CheckDrive("/"));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(CheckDrive("/no/such/volume/"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Drive /no/such/volume/ is not ready");
    // A name that is not an absolute path gets a different message. Only that message is checked
    // here, not the result.
    CheckDrive("books");
    EXPECT_EQ(dialogs.messages[1].text, "Not a valid Drive ID");
}

}  // namespace
}  // namespace vellumar
