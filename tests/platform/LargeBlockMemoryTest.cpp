#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/LargeBlockMemory.h"

namespace vellumar {
namespace {

// Blocks on either side of the huge-page size, odd sizes included, are usable to their last byte
// and given back; the large ones start on a huge-page boundary, where huge pages can back them.
TEST(LargeBlockMemory, HandsOutUsableBlocksAlignedForHugePagesFromTheirSize) {
    std::pmr::memory_resource& memory = LargeBlockMemory();
    for (std::size_t bytes : {std::size_t{1}, std::size_t{4096}, kLargeBlockBytes - 1,
                              kLargeBlockBytes, kLargeBlockBytes + 1, 3 * kLargeBlockBytes + 5}) {
        SCOPED_TRACE(bytes);
        auto* block = static_cast<unsigned char*>(memory.allocate(bytes, 1));
        ASSERT_NE(block, nullptr);
        std::memset(block, 0xA5, bytes);
        EXPECT_EQ(block[bytes - 1], 0xA5);
        if (bytes >= kLargeBlockBytes) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kLargeBlockBytes, 0u);
        }
        memory.deallocate(block, bytes, 1);
    }
    EXPECT_TRUE(memory.is_equal(LargeBlockMemory()));
}

// What is used keeps its bytes; the pages past it are given back, so they read as zeros, and
// they take bytes again when written.
TEST(LargeBlockMemory, ReleasingUnusedPagesKeepsWhatIsUsed) {
    std::pmr::memory_resource& memory = LargeBlockMemory();
    const std::size_t bytes = 3 * kLargeBlockBytes;
    const std::size_t used = kLargeBlockBytes + 12345;
    auto* block = static_cast<unsigned char*>(memory.allocate(bytes, 1));
    std::memset(block, 0xA5, bytes);
    ReleaseUnusedPages(block, used, bytes);
    EXPECT_EQ(block[0], 0xA5);
    EXPECT_EQ(block[used - 1], 0xA5);
    EXPECT_EQ(block[bytes - 1], 0) << "the last page was not given back";
    block[bytes - 1] = 0x5A;
    EXPECT_EQ(block[bytes - 1], 0x5A);
    memory.deallocate(block, bytes, 1);
}

}  // namespace
}  // namespace vellumar
