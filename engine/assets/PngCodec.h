#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Image.h"

namespace engine {

// PNG reading and writing on zlib alone, so the engine core needs no image library.
// Reads non-interlaced pictures of every colour type at 8 bits per sample, 16-bit ones (reduced to
// 8) and palette or grey pictures of 1, 2 or 4 bits; palette transparency (tRNS) is honoured.
// Pictures beyond Image::isReadableSize are refused. Writes RGBA8888.
class PngCodec {
public:
    // On failure returns nothing and, when `why` is given, says what was wrong.
    static std::optional<Image> decode(const std::vector<uint8_t>& bytes,
                                       std::string* why = nullptr);
    // The size alone, from the signature and the header chunk that must come first; the rest of
    // the file is checked only by decode().
    static std::optional<Image> readSize(const std::vector<uint8_t>& bytes,
                                         std::string* why = nullptr);
    // Empty when the image is empty or its pixel buffer does not match its size.
    static std::vector<uint8_t> encode(const Image& image);
};

}  // namespace engine
