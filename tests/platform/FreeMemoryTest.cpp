/*
 * Checks ReadMemoryRoom against a fake /proc and cgroup tree that the test writes into temporary
 * folders, so every limit is under its control. Three limits are read: an address-space limit
 * passed in by the caller, the cgroup's memory.max, and the system's MemAvailable. Each one yields
 * the room still free under it, and Least returns the smallest of them. A limit that is missing or
 * set to "max" is left empty and does not count. MemoryLeftForProcess is checked only for a
 * positive result on the real machine.
 */
#include "platform/FreeMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "TempDir.h"

namespace vellumar {
namespace {

using testing::TempDir;

// Sizes in the fake files are in kB, so 102400 kB is 100 * kMegabyte.
constexpr std::int64_t kMegabyte = 1 << 20;

// A /proc and a cgroup tree of the test's own, so that every limit can be set.
class MemoryRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        // VmSize is what the address-space room is measured against: 100 MB is already taken.
        proc.Write("self/status", "Name:\tvellumar\nVmPeak:\t  999999 kB\nVmSize:\t  102400 kB\n");
        proc.Write("meminfo",
                   "MemTotal:  8000000 kB\nMemFree:  100 kB\nMemAvailable:  3145728 kB\n");
        // The group's files are looked up under groups/user.slice/app.scope, the path named in
        // this line.
        proc.Write("self/cgroup", "0::/user.slice/app.scope\n");
    }
    MemoryRoom Read(std::optional<std::int64_t> addressLimit = std::nullopt) const {
        return ReadMemoryRoom(proc.Path().string(), groups.Path().string(), addressLimit);
    }

    TempDir proc;
    TempDir groups;
};

TEST_F(MemoryRoomTest, EachLimitLeavesWhatIsNotYetTaken) {
    groups.Write("user.slice/app.scope/memory.max", "2147483648\n");
    groups.Write("user.slice/app.scope/memory.current", "1073741824\n");
    // Address space: 4096 MB limit minus 100 MB VmSize. Group: 2048 MB max minus 1024 MB current.
    // Available is 3145728 kB, which is 3072 MB. The smallest, 1024 MB, is Least.
    const MemoryRoom room = Read(4096 * kMegabyte);
    EXPECT_EQ(room.addressSpace, 4096 * kMegabyte - 100 * kMegabyte);
    EXPECT_EQ(room.group, 1024 * kMegabyte);
    EXPECT_EQ(room.available, 3072 * kMegabyte);
    EXPECT_EQ(room.Least(), 1024 * kMegabyte);

    // Above its limit already, a group leaves nothing rather than a negative room.
    groups.Write("user.slice/app.scope/memory.current", "3221225472\n");
    EXPECT_EQ(Read().group, 0);
}

TEST_F(MemoryRoomTest, LimitsThatAreNotSetDoNotCount) {
    groups.Write("user.slice/app.scope/memory.max", "max\n");
    groups.Write("user.slice/app.scope/memory.current", "1073741824\n");
    MemoryRoom room = Read();
    EXPECT_FALSE(room.addressSpace);
    EXPECT_FALSE(room.group);
    EXPECT_EQ(room.Least(), 3072 * kMegabyte);

    TempDir empty;
    room = ReadMemoryRoom(empty.Path().string(), empty.Path().string(), std::nullopt);
    // With no limit readable at all, Least is the largest int64 rather than zero.
    EXPECT_EQ(room.Least(), std::numeric_limits<std::int64_t>::max());
}

TEST(MemoryLeftForProcess, IsPositiveOnThisMachine) {
    EXPECT_GT(MemoryLeftForProcess(), 0);
}

}  // namespace
}  // namespace vellumar
