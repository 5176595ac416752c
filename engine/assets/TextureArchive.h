#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Image.h"

namespace engine {

// The ".pvr.ccz" texture archive: RGBA8888 pixels, zlib-compressed and encrypted with a 128-bit
// key given as four 32-bit parts.
//
// Layout (integers big-endian):
//   0..3   magic "HWTA"
//   4..5   version, 1
//   6..9   width in pixels          10..13  height in pixels
//   14..17 uncompressed length, width * height * 4
//   18..21 zlib crc32 of the uncompressed pixels
//   22..   zlib stream of the pixels, rows top to bottom, XOR-ed with the key stream
//
// Key stream: a = part0 << 32 | part1 and b = part2 << 32 | part3 are each passed through the
// splitmix64 finaliser (z ^= z >> 30; z *= 0xbf58476d1ce4e5b9; z ^= z >> 27;
// z *= 0x94d049bb133111eb; z ^= z >> 31) after adding 0x9e3779b97f4a7c15 (to a) or twice that (to
// b); the two results seed xoroshiro128+ (s0, s1). Every step yields s0 + s1 as eight bytes, least
// significant first, then advances: s1 ^= s0; s0 = rotl(s0, 24) ^ s1 ^ (s1 << 16);
// s1 = rotl(s1, 37). Byte i of the stream is XOR-ed with byte 22 + i of the archive. An all-zero
// seed pair is replaced by (0, 0x9e3779b97f4a7c15).
//
// The process-wide key is set once at launch, before any archive is read.
class TextureArchive {
public:
    using Key = std::array<uint32_t, 4>;

    static constexpr std::size_t kHeaderSize = 22;
    static constexpr uint16_t kVersion = 1;

    static std::vector<uint8_t> encode(const std::vector<uint8_t>& pixels, uint32_t width,
                                       uint32_t height, const Key& key);
    static std::vector<uint8_t> encode(const Image& image, const Key& key);
    // Fails on a wrong key, a damaged or truncated archive; `why` then says what was wrong.
    static std::optional<Image> decode(const std::vector<uint8_t>& bytes, const Key& key,
                                       std::string* why = nullptr);
    // The size alone, from the header; the pixels are checked only by decode().
    static std::optional<Image> readSize(const std::vector<uint8_t>& bytes,
                                         std::string* why = nullptr);

    // Indices 0 to 3; other indices are ignored with a log line.
    static void setKeyPart(int index, uint32_t value);
    static Key getKey();
    static bool isArchiveName(const std::string& path);
};

}  // namespace engine
