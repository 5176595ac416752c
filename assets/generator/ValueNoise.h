#pragma once

#include <cstdint>

namespace assetgen {

// Smooth 2D value noise for ground, grain and smoke textures; values from 0 to 1.
class ValueNoise {
public:
    explicit ValueNoise(uint32_t seed) : seed_(seed) {}

    float at(float x, float y) const;
    // Several octaves, each half the size and weight of the one before.
    float fractal(float x, float y, int octaves) const;

private:
    float lattice(int x, int y) const;

    uint32_t seed_;
};

}  // namespace assetgen
