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

}  // namespace
}  // namespace vellumar
