#pragma once

#include <cstddef>

// Counts every allocation made through operator new in a benchmark that links this counter
// (asking for the count links it): what a frame allocates is then a difference of two counts.
class AllocationCounter {
public:
    static std::size_t allocations();
};
