/*
 * Checks that what Zlib::deflate packs comes back byte for byte from inflateExactly, and that
 * inflateExactly refuses a stream with a wrong size, tail or check value and says why. The
 * ZlibTest cases run once for each of two sizes; the checksum is tested apart from them.
 */
#include "engine/assets/Zlib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Bytes with some structure, so that they compress but not to nothing.
std::vector<uint8_t> sampleBytes(std::size_t count) {
    std::vector<uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Each value of i / 7 lasts seven bytes, and the shifted part changes the pattern every
        // 4096 bytes. At i = 4096 the low byte of 585 is 73, and 73 ^ 1 gives 72.
        bytes[i] = static_cast<uint8_t>((i / 7) ^ (i >> 12));
    }
    return bytes;
}

// Streams are unpacked whole up to 16 MiB and in growing slices beyond: both must refuse the same
// damage.
class ZlibTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ZlibTest, UnpacksExactlyWhatTheStreamHolds) {
    const std::vector<uint8_t> original = sampleBytes(GetParam());
    const std::vector<uint8_t> packed = Zlib::deflate(original.data(), original.size());
    std::string why;
    auto unpacked = Zlib::inflateExactly(packed.data(), packed.size(), original.size(), &why);
    ASSERT_TRUE(unpacked) << why;
    EXPECT_EQ(*unpacked, original);
}

TEST_P(ZlibTest, RefusesAStreamThatDoesNotHoldTheStatedSize) {
    const std::size_t size = GetParam();
    const std::vector<uint8_t> original = sampleBytes(size);
    const std::vector<uint8_t> packed = Zlib::deflate(original.data(), original.size());
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        std::size_t expectedSize;
        // Part of the reason given; empty where either way of unpacking words it its own way.
        const char* reason;
    };
    // The first two cases leave the stream whole and misstate its size by one. Nine bytes are more
    // than zlib's check value takes, so the cut reaches the packed data too. XOR with a nonzero
    // value is certain to change the last byte.
    const Case cases[] = {
        {"one byte more than stated", [](std::vector<uint8_t>&) {}, size - 1, ""},
        {"one byte less than stated", [](std::vector<uint8_t>&) {}, size + 1, ""},
        {"bytes after the stream", [](std::vector<uint8_t>& stream) { stream.push_back(0); }, size,
         "data after the end"},
        {"cut short",
         [](std::vector<uint8_t>& stream) { stream.erase(stream.end() - 9, stream.end()); }, size,
         ""},
        {"a wrong check value", [](std::vector<uint8_t>& stream) { stream.back() ^= 0x5a; }, size,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Damage is done to a copy, so that the cases do not add up.
        std::vector<uint8_t> stream = packed;
        c.damage(stream);
        std::string why;
        EXPECT_FALSE(Zlib::inflateExactly(stream.data(), stream.size(), c.expectedSize, &why));
        EXPECT_FALSE(why.empty());
        // Searching for an empty text succeeds at position 0, so such a case accepts any wording;
        // the check above still demands that there is one.
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

// 100000 bytes stay below the 16 MiB limit of 16777216, and 17 MiB, or 17825792 bytes, lie above
// it.
INSTANTIATE_TEST_SUITE_P(WholeAndGrowing, ZlibTest,
                         ::testing::Values(std::size_t{100000}, std::size_t{17} * 1024 * 1024));

TEST(ZlibChecksumTest, Crc32IsTheStandardOne) {
    const std::string text = "123456789";
    // The well-known CRC-32 check value for these nine digits; another polynomial or bit order
    // would give a different one.
    EXPECT_EQ(Zlib::crc32(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0xcbf43926u);
    EXPECT_EQ(Zlib::crc32(nullptr, 0), 0u);
}

}  // namespace
}  // namespace engine
