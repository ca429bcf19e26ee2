#include "platform/FreeMemory.h"

#include <malloc.h>

namespace vellumar {

void ReleaseFreeMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

}  // namespace vellumar
