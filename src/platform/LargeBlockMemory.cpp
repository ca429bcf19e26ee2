#include "platform/LargeBlockMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

namespace vellumar {
namespace {

std::size_t RoundUp(std::size_t bytes, std::size_t step) {
    return (bytes + step - 1) / step * step;
}

// Maps `bytes` (a multiple of kLargeBlockBytes) at an address aligned to kLargeBlockBytes: a
// huge page can only back an aligned stretch. mmap promises page alignment only, so one block
// more is mapped and the ends around the aligned stretch are given back.
void* MapAligned(std::size_t bytes) {
    const std::size_t mapped = bytes + kLargeBlockBytes;
    void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = RoundUp(begin, kLargeBlockBytes);
    const std::size_t head = aligned - begin;
    const std::size_t tail = mapped - head - bytes;
    if (head > 0) {
        ::munmap(raw, head);
    }
    if (tail > 0) {
        ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    }
    void* block = reinterpret_cast<void*>(aligned);
    // Only a hint: without huge pages the block is still good memory.
    ::madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

class LargeBlockResource final : public std::pmr::memory_resource {
private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        if (bytes < kLargeBlockBytes || alignment > kLargeBlockBytes) {
            return std::pmr::new_delete_resource()->allocate(bytes, alignment);
        }
        return MapAligned(RoundUp(bytes, kLargeBlockBytes));
    }

    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override {
        if (bytes < kLargeBlockBytes || alignment > kLargeBlockBytes) {
            std::pmr::new_delete_resource()->deallocate(block, bytes, alignment);
            return;
        }
        ::munmap(block, RoundUp(bytes, kLargeBlockBytes));
    }

    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
};

}  // namespace

void ReleaseUnusedPages(void* block, std::size_t used, std::size_t bytes) {
    if (bytes < kLargeBlockBytes) {
        return;
    }
    const std::size_t from = RoundUp(used, static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)));
    const std::size_t to = RoundUp(bytes, kLargeBlockBytes);
    if (from >= to) {
        return;
    }
    // The system would otherwise gather the pages left of the huge page at the edge into a whole
    // huge page again, taking back the memory given.
    const std::size_t edge = from / kLargeBlockBytes * kLargeBlockBytes;
    auto* bytesOf = static_cast<char*>(block);
    ::madvise(bytesOf + edge, to - edge, MADV_NOHUGEPAGE);
    ::madvise(bytesOf + from, to - from, MADV_DONTNEED);
}

std::pmr::memory_resource& LargeBlockMemory() {
    static LargeBlockResource resource;
    return resource;
}

}  // namespace vellumar
