#pragma once

#include <cstddef>
#include <memory_resource>

namespace vellumar {

/// Memory for the few large blocks that hold a whole book's text.
///
/// Blocks of `kLargeBlockBytes` and more are mapped on their own, aligned to it and offered to
/// the system's transparent huge pages, so that filling a book of gigabytes takes one page fault
/// per 2 MiB instead of one per 4 KiB (most of the time of loading such a book went to those
/// faults). Smaller blocks come from the ordinary heap. Safe to use from any thread.
std::pmr::memory_resource& LargeBlockMemory();

/// The size from which `LargeBlockMemory` maps a block on its own: one huge page.
inline constexpr std::size_t kLargeBlockBytes = std::size_t{2} << 20;

/// Gives the pages of a `bytes` block from `LargeBlockMemory` past its first `used` bytes back to
/// the system, the part of a huge page included; they read as zeros when touched again. A block
/// smaller than `kLargeBlockBytes` is left as it is.
void ReleaseUnusedPages(void* block, std::size_t used, std::size_t bytes);

}  // namespace vellumar
