#pragma once

namespace vellumar {

/// Gives the memory the allocator keeps free back to the system. A large book's preparation
/// passes hundreds of megabytes of short-lived lines through the allocator of its own thread;
/// without this, what is left of them stays counted against the program while the book is read.
void ReleaseFreeMemory();

}  // namespace vellumar
