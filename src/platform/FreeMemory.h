#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vellumar {

/// Gives the memory the allocator keeps free back to the system. A large book's preparation
/// passes hundreds of megabytes of short-lived lines through the allocator of its own thread;
/// without this, what is left of them stays counted against the program while the book is read.
void ReleaseFreeMemory();

/// Makes every thread allocate from one pool. A book's preparation thread frees little of what
/// it allocates itself (its lines are freed by the thread that stores them), so a pool of its own
/// is left fragmented, a megabyte or more the system never gets back. Call once, at start-up,
/// before any thread is started.
void ShareOneAllocatorPool();

/// What still limits the memory this process may take, each in bytes; nothing where that limit
/// is not set or cannot be read.
struct MemoryRoom {
    std::optional<std::int64_t> addressSpace;  ///< RLIMIT_AS less what is mapped now
    std::optional<std::int64_t> group;         ///< the cgroup's memory.max less memory.current
    std::optional<std::int64_t> available;     ///< the system's MemAvailable
    /// The smallest of them; INT64_MAX when none is known.
    std::int64_t Least() const;
};

/// Reads the limits from `proc` (normally "/proc") and the cgroup v2 tree under `cgroups`
/// (normally "/sys/fs/cgroup"); `addressLimit` is the RLIMIT_AS in bytes, nothing when
/// unlimited. Tests hand in folders of their own.
MemoryRoom ReadMemoryRoom(const std::string& proc, const std::string& cgroups,
                          std::optional<std::int64_t> addressLimit);
/// The memory this process may still take, as the system says now.
std::int64_t MemoryLeftForProcess();

}  // namespace vellumar
