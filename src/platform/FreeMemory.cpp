#include "platform/FreeMemory.h"

#include <malloc.h>

namespace vellumar {

void ReleaseFreeMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

void ShareOneAllocatorPool() {
#if defined(__GLIBC__)
    ::mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace vellumar
