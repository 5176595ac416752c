#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// Takes typed pieces off the front of a fuzz input. Past the end every read gives zero or empty,
// so a target never needs to check the length itself.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    uint8_t takeByte();
    uint16_t takeUint16();
    uint32_t takeUint32();
    // Up to `count` bytes.
    std::string takeText(std::size_t count);
    // A text of at most `maxLength` bytes, its length given by the byte in front of it.
    std::string takeShortText(std::size_t maxLength = 255);
    std::string takeRest();
    std::vector<uint8_t> takeRestBytes();
    bool isEmpty() const { return offset_ >= size_; }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

}  // namespace fuzz
