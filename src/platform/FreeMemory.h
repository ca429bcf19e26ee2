#pragma once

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

}  // namespace vellumar
