#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace vellumar {

/// Where one screen begins: its book offset and the same place as source line and byte.
struct PageStart {
    std::int64_t offset = 0;
    /// 0-based source line.
    std::size_t line = 0;
    /// 0-based byte position in that line.
    std::int64_t pos = 0;
};

/// The page table, 1-based, of any length, written by one thread while others read it.
///
/// Entries live in segments of doubling size that never move once allocated, so a reader may
/// look up an entry published to it (through the page count) while the writer appends more.
class PageTable {
public:
    PageTable();
    ~PageTable();
    PageTable(const PageTable&) = delete;
    PageTable& operator=(const PageTable&) = delete;

    /// Stores entry `page` (1-based); only the dividing thread writes.
    void Set(std::int64_t page, const PageStart& start);
    /// Entry `page`; the caller makes sure it was written and published.
    const PageStart& Get(std::int64_t page) const;

private:
    static constexpr std::size_t kFirstSegment = 1024;
    static constexpr std::size_t kSegments = 48;

    std::array<std::atomic<PageStart*>, kSegments> segments_{};
};

}  // namespace vellumar
