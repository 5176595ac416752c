#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Whole-buffer zlib streams.
class Zlib {
public:
    // The stream must end with the input and hold exactly `expectedSize` bytes; anything else is
    // a failure, described in `why` when given.
    static std::optional<std::vector<uint8_t>> inflateExactly(const uint8_t* data, std::size_t size,
                                                              std::size_t expectedSize,
                                                              std::string* why = nullptr);
    static std::vector<uint8_t> deflate(const uint8_t* data, std::size_t size);
    static uint32_t crc32(const uint8_t* data, std::size_t size);
};

}  // namespace engine
