#pragma once

#include <cstdint>

#include "engine/assets/Image.h"

namespace assets_test {

// A picture whose every byte differs from its neighbours, so swapped rows or channels show.
inline engine::Image patternImage(int width, int height) {
    engine::Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(image.byteCount());
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] = static_cast<uint8_t>((i * 37 + i / 4 * 11 + 5) & 0xff);
    }
    return image;
}

}  // namespace assets_test
