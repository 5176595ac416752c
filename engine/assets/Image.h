#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Decoded picture: RGBA8888, rows from top to bottom, no padding between rows.
struct Image {
    // Readers refuse pictures beyond these before allocating anything for them, so a damaged
    // header cannot ask for gigabytes. The area bound keeps the largest decoded picture at
    // 64 MiB, well above the biggest map; the side bound admits long strips within it.
    static constexpr uint32_t kMaxDimension = 16384;
    static constexpr uint64_t kMaxPixels = 4096 * 4096;

    static bool isReadableSize(uint32_t width, uint32_t height) {
        return width > 0 && height > 0 && width <= kMaxDimension && height <= kMaxDimension &&
               uint64_t{width} * height <= kMaxPixels;
    }

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    // A picture's size alone, read from a file's header; no pixels.
    static Image sizeOnly(int width, int height) { return {width, height, {}}; }

    std::size_t byteCount() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
    bool operator==(const Image&) const = default;
};

}  // namespace engine
