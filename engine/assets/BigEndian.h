/*
 * Reads and writes unsigned 16- and 32-bit integers with the most significant byte first; the
 * readers need 2 or 4 readable bytes at the pointer, and the writers grow the vector.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Network byte order, used by the file formats the engine reads and writes.
struct BigEndian {
    static uint16_t read16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
    static uint32_t read32(const uint8_t* p) {
        // Widening comes first because a byte of 0x80 or more shifted left by 24 does not fit a
        // signed int.
        return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
               (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
    }
    static void append16(std::vector<uint8_t>& out, uint16_t value) {
        out.push_back(static_cast<uint8_t>(value >> 8));
        out.push_back(static_cast<uint8_t>(value));
    }
    static void append32(std::vector<uint8_t>& out, uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.push_back(static_cast<uint8_t>(value >> shift));
        }
    }
};

}  // namespace engine
