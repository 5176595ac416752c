#pragma once

#include <cstdint>
#include <string>

namespace assetgen {

// A small reproducible random source, seeded from numbers or names, so that every picture comes
// out the same in every build.
class Random {
public:
    explicit Random(uint64_t seed);
    static uint64_t seedOf(const std::string& text);

    uint32_t next();
    // From 0 up to, not including, 1.
    float unit();
    float between(float low, float high);
    int below(int limit);

private:
    uint64_t state_;
};

}  // namespace assetgen
