/*
 * Sets glibc's mmap threshold to 131072 bytes; other C libraries get false and no change.
 */
#include "host/desktop/HeapReturn.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace host {

bool HeapReturn::mapLargeBlocks() {
#if defined(__GLIBC__)
    return mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMappedBlockBytes)) == 1;
#else
    return false;
#endif
}

}  // namespace host
