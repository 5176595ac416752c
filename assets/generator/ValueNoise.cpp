/*
 * Turns integer grid corners into repeatable pseudo-random values and blends the four around a
 * point, so one seed and position give the same result each time; fractal() sums such blends at
 * rising frequency.
 */
#include "assets/generator/ValueNoise.h"

#include <cmath>

namespace assetgen {

float ValueNoise::lattice(int x, int y) const {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed_ * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / 16777215.0f;
}

float ValueNoise::at(float x, float y) const {
    float fx = std::floor(x);
    float fy = std::floor(y);
    int ix = static_cast<int>(fx);
    int iy = static_cast<int>(fy);
    float tx = x - fx;
    float ty = y - fy;
    // Smoothstep has zero slope at both ends, so neighbouring cells join without a crease: 0.25
    // becomes 0.15625.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = lattice(ix, iy);
    float b = lattice(ix + 1, iy);
    float c = lattice(ix, iy + 1);
    float d = lattice(ix + 1, iy + 1);
    return a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty;
}

float ValueNoise::fractal(float x, float y, int octaves) const {
    float sum = 0;
    float weight = 0.5f;
    float total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += at(x, y) * weight;
        total += weight;
        x *= 2.03f;
        y *= 2.03f;
        weight *= 0.5f;
    }
    // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875; dividing by that restores the 0 to 1 range.
    return total > 0 ? sum / total : 0;
}

}  // namespace assetgen
