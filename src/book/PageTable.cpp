#include "book/PageTable.h"

#include <bit>
#include <cstdlib>
#include <new>
#include <type_traits>

namespace vellumar {
namespace {

// Segments are zeroed memory from the allocator, taken as entries without constructing them.
static_assert(std::is_trivially_copyable_v<PageStart> && std::is_aggregate_v<PageStart>);

struct Slot {
    std::size_t segment;
    std::size_t index;
};

// Segment s holds kFirst << s entries and begins at kFirst * (2^s - 1).
Slot Locate(std::int64_t page, std::size_t first) {
    auto zeroBased = static_cast<std::size_t>(page - 1);
    std::size_t block = zeroBased / first + 1;
    auto segment = static_cast<std::size_t>(std::bit_width(block) - 1);
    std::size_t segmentStart = first * ((std::size_t{1} << segment) - 1);
    return {segment, zeroBased - segmentStart};
}

}  // namespace

PageTable::PageTable() = default;

PageTable::~PageTable() {
    for (auto& segment : segments_) {
        std::free(segment.load(std::memory_order_relaxed));
    }
}

void PageTable::Set(std::int64_t page, const PageStart& start) {
    Slot slot = Locate(page, kFirstSegment);
    PageStart* segment = segments_[slot.segment].load(std::memory_order_acquire);
    if (segment == nullptr) {
        // Zeroed by the allocator, which leaves a fresh mapping's pages untouched: a segment
        // takes memory only as far as its screens reach, not its whole doubling size.
        segment =
            static_cast<PageStart*>(std::calloc(kFirstSegment << slot.segment, sizeof(PageStart)));
        if (segment == nullptr) {
            throw std::bad_alloc();
        }
        segments_[slot.segment].store(segment, std::memory_order_release);
    }
    segment[slot.index] = start;
}

const PageStart& PageTable::Get(std::int64_t page) const {
    Slot slot = Locate(page, kFirstSegment);
    return segments_[slot.segment].load(std::memory_order_acquire)[slot.index];
}

}  // namespace vellumar
