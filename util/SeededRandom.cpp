#include "util/SeededRandom.h"

#include <random>

void SeededRandom::reseed(std::uint64_t seed) {
    seed_ = seed;
    state_ = seed;
}

// splitmix64: one addition and a mix per number, and every seed gives a full-period sequence.
std::uint64_t SeededRandom::next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int SeededRandom::nextBelow(int bound) {
    if (bound < 1) {
        return 0;
    }
    const auto range = static_cast<std::uint64_t>(bound);
    // Numbers in the incomplete last block would favour the small results; draw again instead.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    std::uint64_t value = next();
    while (value >= limit) {
        value = next();
    }
    return static_cast<int>(value % range);
}

std::uint64_t SeededRandom::freshSeed() {
    std::random_device entropy;
    return (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
}
