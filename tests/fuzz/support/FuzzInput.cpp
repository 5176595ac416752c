/*
 * Every read goes through one offset that only moves forward, so the order of a target's calls
 * decides which bytes each value gets.
 */
#include "tests/fuzz/support/FuzzInput.h"

#include <algorithm>

namespace fuzz {

uint8_t FuzzInput::takeByte() {
    return offset_ < size_ ? data_[offset_++] : 0;
}

uint16_t FuzzInput::takeUint16() {
    // Reading the high byte in its own statement fixes the order: 0x12 0x34 gives 0x1234, and a
    // lone 0x12 gives 0x1200.
    const uint16_t high = takeByte();
    return static_cast<uint16_t>(high << 8 | takeByte());
}

uint32_t FuzzInput::takeUint32() {
    const uint32_t high = takeUint16();
    return high << 16 | takeUint16();
}

std::string FuzzInput::takeText(std::size_t count) {
    // Cut to what is left, so asking for 10 bytes with 3 left gives 3.
    const std::size_t length = std::min(count, size_ - std::min(offset_, size_));
    std::string text(reinterpret_cast<const char*>(data_) + offset_, length);
    offset_ += length;
    return text;
}

std::string FuzzInput::takeShortText(std::size_t maxLength) {
    return takeText(std::min<std::size_t>(takeByte(), maxLength));
}

std::string FuzzInput::takeRest() {
    return takeText(size_);
}

std::vector<uint8_t> FuzzInput::takeRestBytes() {
    const std::string rest = takeRest();
    return {rest.begin(), rest.end()};
}

}  // namespace fuzz
