#include "tools/bench/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

std::size_t allocationsMade = 0;

}  // namespace

std::size_t AllocationCounter::allocations() {
    return allocationsMade;
}

// From malloc, as the library's own operator new takes it, so that its delete frees it.
void* operator new(std::size_t size) {
    ++allocationsMade;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    return ::operator new(size);
}
