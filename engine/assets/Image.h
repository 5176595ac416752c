#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Decoded picture: RGBA8888, rows from top to bottom, no padding between rows.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    std::size_t byteCount() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
    bool operator==(const Image&) const = default;
};

}  // namespace engine
