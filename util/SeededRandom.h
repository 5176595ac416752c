#pragma once

#include <cstdint>

// A small generator whose numbers depend on its seed alone, on every platform and library: the
// battle draws from one, so a battle played again from the same seed and the same inputs comes out
// the same. (The standard distributions may differ between libraries, so none is used.)
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed = 0) { reseed(seed); }

    void reseed(std::uint64_t seed);
    std::uint64_t getSeed() const { return seed_; }
    std::uint64_t next();
    // A number from 0 to `bound` - 1, every one as likely; 0 when `bound` is below 1.
    int nextBelow(int bound);

    // A seed from the system's entropy source, for a battle nobody asked to repeat.
    static std::uint64_t freshSeed();

private:
    std::uint64_t seed_ = 0;
    std::uint64_t state_ = 0;
};
