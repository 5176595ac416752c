#pragma once

#include <cstddef>

namespace host {

// How the desktop process gives memory back to the system. Pictures are decoded into buffers of
// megabytes that live for a moment. Left to itself, the C library raises its threshold for
// mapping a large block each time it frees one, so that the next buffers of that size come from
// the heap, whose freed middle it keeps: resident memory climbs a step whenever a level decodes
// its pictures, though nothing stays held. With a fixed threshold every large block is mapped on
// its own and unmapped as soon as it is freed.
class HeapReturn {
public:
    static constexpr std::size_t kMappedBlockBytes = 128 * 1024;

    // Whether the threshold could be fixed (the GNU C library's allocator alone has one).
    static bool mapLargeBlocks();
};

}  // namespace host
