/*
 * Checks PNG reading and writing against each other and against files assembled here. PngBuilder
 * lays down signature, header, extra chunks, packed rows and end mark in call order, and the
 * result goes to PngCodec::decode, so a mistake shared by the codec's reader and writer cannot
 * hide. The filter tests run the row predictions forwards and expect the decoder to undo them.
 * Damaged files must be refused with a reason, and headers that claim huge pictures are decoded
 * under a memory ceiling.
 */
#include "engine/assets/PngCodec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/BigEndian.h"
#include "tests/engine/assets/AllocationCeiling.h"
#include "tests/engine/assets/PatternImage.h"

namespace engine {
namespace {

using assets_test::kMiB;
using assets_test::noiseBytes;
using assets_test::patternImage;

// Builds PNG files chunk by chunk with zlib, independently of the codec's own writer.
class PngBuilder {
public:
    // Writes the signature and IHDR at once, so later chunks follow in call order. The two fixed
    // zeros are the compression and filter methods; with them the header data comes to the 13
    // bytes PNG requires.
    PngBuilder(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType,
               uint8_t interlace = 0) {
        bytes_ = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        std::vector<uint8_t> header;
        BigEndian::append32(header, width);
        BigEndian::append32(header, height);
        header.insert(header.end(), {depth, colourType, 0, 0, interlace});
        chunk("IHDR", header);
    }
    PngBuilder& chunk(const char* type, const std::vector<uint8_t>& data) {
        BigEndian::append32(bytes_, static_cast<uint32_t>(data.size()));
        // Kept as an index because the inserts below may move the buffer.
        std::size_t typeAt = bytes_.size();
        bytes_.insert(bytes_.end(), type, type + 4);
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        // The CRC covers the type and the data but not the length field, hence the 4 extra bytes.
        BigEndian::append32(bytes_, static_cast<uint32_t>(::crc32(
                                        0, &bytes_[typeAt], static_cast<uInt>(data.size() + 4))));
        return *this;
    }
    // `rows` already carry their filter byte.
    PngBuilder& pixels(const std::vector<uint8_t>& rows) {
        // compressBound gives the worst-case size. compress then stores the real size, and without
        // the resize below the chunk would end in stray zeros.
        uLongf size = compressBound(static_cast<uLong>(rows.size()));
        std::vector<uint8_t> packed(size);
        compress(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()));
        packed.resize(size);
        return chunk("IDAT", packed);
    }
    std::vector<uint8_t> finish() {
        // Each call appends another IEND, so finish is called once, after all other chunks.
        chunk("IEND", {});
        return bytes_;
    }

private:
    std::vector<uint8_t> bytes_;
};

std::vector<uint8_t> rgbaOf(std::initializer_list<std::initializer_list<int>> pixels) {
    std::vector<uint8_t> out;
    for (auto pixel : pixels) {
        for (int channel : pixel) {
            out.push_back(static_cast<uint8_t>(channel));
        }
    }
    return out;
}

TEST(PngCodecTest, WrittenPicturesReadBackUnchanged) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{64, 17}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Image original = patternImage(w, h);
        std::string why;
        std::optional<Image> decoded = PngCodec::decode(PngCodec::encode(original), &why);
        ASSERT_TRUE(decoded) << why;
        EXPECT_EQ(*decoded, original);
    }
}

TEST(PngCodecTest, InconsistentImageIsNotWritten) {
    Image image = patternImage(2, 2);
    // A 2 x 2 picture needs 16 bytes; this leaves 15.
    image.pixels.pop_back();
    EXPECT_TRUE(PngCodec::encode(image).empty());
}

struct ColourCase {
    const char* name;
    uint8_t depth;
    uint8_t colourType;
    // Written in this order between IHDR and IDAT; a palette has to come before its tRNS chunk and
    // the pixels.
    std::vector<std::pair<const char*, std::vector<uint8_t>>> extraChunks;
    std::vector<uint8_t> rows;  // 2 x 1 picture, filter byte 0
    std::vector<uint8_t> expected;
};

class PngColourTypeTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(PngColourTypeTest, DecodesToRgba) {
    const ColourCase& c = GetParam();
    PngBuilder builder(2, 1, c.depth, c.colourType);
    for (const auto& [type, data] : c.extraChunks) {
        builder.chunk(type, data);
    }
    std::string why;
    std::optional<Image> image = PngCodec::decode(builder.pixels(c.rows).finish(), &why);
    ASSERT_TRUE(image) << why;
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 1);
    EXPECT_EQ(image->pixels, c.expected);
}

// Samples narrower than a byte are packed from the high bit down. In grey1 the leading bits 1 and
// 0 become 255 and 0, and the other six are padding. In palette2WithAlpha, 10 01 selects entries 2
// and 1: entry 2 lies past the two tRNS values and stays opaque, while entry 1 takes alpha 128.
// For 16-bit samples the expected value is the high byte, so 0x1234 gives 0x12.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PngColourTypeTest,
    ::testing::Values(
        ColourCase{
            "grey8", 8, 0, {}, {0, 10, 200}, rgbaOf({{10, 10, 10, 255}, {200, 200, 200, 255}})},
        ColourCase{
            "grey1", 1, 0, {}, {0, 0b10000000}, rgbaOf({{255, 255, 255, 255}, {0, 0, 0, 255}})},
        ColourCase{"grey16",
                   16,
                   0,
                   {},
                   {0, 0x12, 0x34, 0xab, 0xcd},
                   rgbaOf({{0x12, 0x12, 0x12, 255}, {0xab, 0xab, 0xab, 255}})},
        ColourCase{"greyAlpha8", 8, 4, {}, {0, 7, 8, 9, 10}, rgbaOf({{7, 7, 7, 8}, {9, 9, 9, 10}})},
        ColourCase{
            "rgb8", 8, 2, {}, {0, 1, 2, 3, 4, 5, 6}, rgbaOf({{1, 2, 3, 255}, {4, 5, 6, 255}})},
        ColourCase{"rgba16",
                   16,
                   6,
                   {},
                   {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0},
                   rgbaOf({{1, 2, 3, 4}, {5, 6, 7, 8}})},
        ColourCase{"palette2WithAlpha",
                   2,
                   3,
                   {{"PLTE", {10, 20, 30, 40, 50, 60, 70, 80, 90}}, {"tRNS", {0, 128}}},
                   {0, 0b10010000},
                   rgbaOf({{70, 80, 90, 255}, {40, 50, 60, 128}})}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The codec undoes each filter; the test applies them forwards from their definitions.
uint8_t paethPredictor(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    // Ties are settled in the order a, b, c, as PNG demands. With a = 8, b = 11, c = 10, p is 9
    // and the distances are 1, 2, 1, so a wins.
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : (pb <= pc ? b : c));
}

// Predicts from the original bytes, not from the filtered output, because the decoder has those
// same bytes restored when it reaches position i. Four bytes back is the same channel of the pixel
// to the left; neighbours outside the picture count as 0.
std::vector<uint8_t> filterRows(const Image& image, uint8_t filter) {
    std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    std::vector<uint8_t> out;
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = &image.pixels[y * stride];
        const uint8_t* up = y > 0 ? row - stride : nullptr;
        out.push_back(filter);
        for (std::size_t i = 0; i < stride; ++i) {
            int a = i >= 4 ? row[i - 4] : 0;
            int b = up ? up[i] : 0;
            int c = (up && i >= 4) ? up[i - 4] : 0;
            // The filter must be 1 to 4: any other value falls through to Paeth and would not
            // match its row tag.
            int predicted = filter == 1   ? a
                            : filter == 2 ? b
                            : filter == 3 ? (a + b) / 2
                                          : paethPredictor(a, b, c);
            // The difference wraps modulo 256: 5 - 10 is stored as 251, and 251 + 10 wraps back to
            // 5.
            out.push_back(static_cast<uint8_t>(row[i] - predicted));
        }
    }
    return out;
}

TEST(PngCodecTest, UndoesEveryRowFilter) {
    Image original = patternImage(5, 4);
    for (uint8_t filter = 1; filter <= 4; ++filter) {
        SCOPED_TRACE(int{filter});
        std::string why;
        auto image = PngCodec::decode(
            PngBuilder(5, 4, 8, 6).pixels(filterRows(original, filter)).finish(), &why);
        ASSERT_TRUE(image) << why;
        EXPECT_EQ(image->pixels, original.pixels);
    }
}

TEST(PngCodecTest, DamagedFilesAreRefusedWithAReason) {
    std::vector<uint8_t> good = PngCodec::encode(patternImage(8, 8));
    std::vector<uint8_t> badCrc = good;
    // Byte 20 starts the height, after 8 bytes of signature, 4 of length, 4 of type and 4 of
    // width. The stored CRC stays as it was.
    badCrc[20] ^= 1;  // inside IHDR
    std::vector<uint8_t> badSignature = good;
    badSignature[1] = 'Q';
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> interlaced = PngBuilder(1, 1, 8, 6, 1).pixels({0, 1, 2, 3, 4}).finish();
    std::vector<uint8_t> badFilter = PngBuilder(1, 1, 8, 6).pixels({9, 1, 2, 3, 4}).finish();
    // Two rows of one filter byte and 8 colour bytes need 18 bytes; 5 are given.
    std::vector<uint8_t> shortPixels = PngBuilder(2, 2, 8, 6).pixels({0, 1, 2, 3, 4}).finish();
    std::vector<uint8_t> huge = PngBuilder(Image::kMaxDimension + 1, 1, 8, 6).finish();
    std::vector<uint8_t> overTheArea =
        PngBuilder(8192, 8192, 8, 6).pixels({0, 1, 2, 3, 4}).finish();
    // The palette has one entry, so index 5 points past it.
    std::vector<uint8_t> paletteIndexOutside =
        PngBuilder(1, 1, 8, 3).chunk("PLTE", {1, 2, 3}).pixels({0, 5}).finish();

    for (const auto& bytes : {badCrc, badSignature, truncated, interlaced, badFilter, shortPixels,
                              huge, overTheArea, paletteIndexOutside, std::vector<uint8_t>{}}) {
        std::string why;
        EXPECT_FALSE(PngCodec::decode(bytes, &why));
        EXPECT_FALSE(why.empty());
    }
}

// Headers that claim far more pixels than their data can hold, as damage or a fuzzer makes them.
// Reading one may cost about what the file holds, never what the header claims.
struct ClaimCase {
    const char* name;
    uint32_t side;
    uint8_t depth;
    std::size_t dataBytes;
};

class PngCodecDeathTest : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(PngCodecDeathTest, DamagedHeaderCostsNoMoreThanTheFileHolds) {
    const ClaimCase& c = GetParam();
    std::vector<uint8_t> bytes =
        PngBuilder(c.side, c.side, c.depth, 6).pixels(noiseBytes(c.dataBytes)).finish();
    // EXPECT_EXIT runs the decode in a child process, so the ceiling and the exit leave the test
    // runner alone. A decode that succeeds does not yield the expected exit code.
    EXPECT_EXIT(assets_test::exitWithOutcomeUnderCeiling(
                    32 * kMiB, [&bytes] { return PngCodec::decode(bytes).has_value(); }),
                ::testing::ExitedWithCode(assets_test::Refused), "");
}

// Both claims far exceed the 32 MiB ceiling: 16384 x 16384 x 4 bytes is 1 GiB, and 4096 x 4096 x 8
// bytes is 128 MiB. Deflate can reach about 1032:1, so 1 GiB from 1 MiB, at 1024:1, is not ruled
// out by the ratio.
INSTANTIATE_TEST_SUITE_P(
    Claims, PngCodecDeathTest,
    ::testing::Values(
        // 1 GiB claimed: the stream is long enough for the compression-ratio bound alone.
        ClaimCase{"gibibyteOverOneMebibyte", 16384, 8, kMiB},
        // 128 MiB claimed within the picture-size bound; the data ends after 256 KiB.
        ClaimCase{"largestAreaAtSixteenBitsOverQuarterMebibyte", 4096, 16, kMiB / 4}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace engine
