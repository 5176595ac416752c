#pragma once

#include <cstddef>

// Counts the allocations made through operator new by the code linked into a benchmark that uses
// this counter (asking for the count links it): what a frame allocates is then a difference of two
// counts. Allocations the shared standard library makes inside itself (strings it builds) may go
// to its own operator new and are then not counted; callgrind's count of operator new calls
// includes them.
class AllocationCounter {
public:
    static std::size_t allocations();
};
