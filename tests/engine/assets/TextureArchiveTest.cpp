/*
 * Tests the encrypted texture archive: a header with the picture's size and checksum, then a zlib
 * stream XORed with a key stream. Round trips and fixed byte positions pin the format, and single
 * changes to key, length or content must each lead to refusal. claimSize forges the stated size
 * while the payload stays small, to show that decode stops before spending memory on the claim.
 * The process-wide key is set and restored by one test; the others pass their key explicitly.
 */
#include "engine/assets/TextureArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/BigEndian.h"
#include "engine/assets/Zlib.h"
#include "tests/engine/assets/AllocationCeiling.h"
#include "tests/engine/assets/LogCapture.h"
#include "tests/engine/assets/PatternImage.h"

namespace engine {
namespace {

using assets_test::LogCapture;
using assets_test::patternImage;

const TextureArchive::Key kKey{0x5a3c9e17, 0x1b7d42f0, 0xc48e6a2d, 0x93f05b64};

TEST(TextureArchiveTest, RoundTripsWithTheSameKey) {
    Image original = patternImage(13, 7);
    std::string why;
    auto decoded = TextureArchive::decode(TextureArchive::encode(original, kKey), kKey, &why);
    ASSERT_TRUE(decoded) << why;
    EXPECT_EQ(*decoded, original);
}

TEST(TextureArchiveTest, HeaderHasTheFixedLayout) {
    // 300 does not fit in one byte, so a wrong byte order in the width would show.
    Image image = patternImage(300, 2);
    std::vector<uint8_t> archive = TextureArchive::encode(image, kKey);
    ASSERT_GT(archive.size(), TextureArchive::kHeaderSize);
    EXPECT_EQ(std::string(archive.begin(), archive.begin() + 4), "HWTA");
    EXPECT_EQ(BigEndian::read16(&archive[4]), 1);
    EXPECT_EQ(BigEndian::read32(&archive[6]), 300u);
    EXPECT_EQ(BigEndian::read32(&archive[10]), 2u);
    EXPECT_EQ(BigEndian::read32(&archive[14]), 300u * 2 * 4);
    // The checksum is taken over the plain pixels, before packing and encryption.
    EXPECT_EQ(BigEndian::read32(&archive[18]), Zlib::crc32(image.pixels.data(), image.byteCount()));
}

// Worked out by hand from the key-stream description in the header, for key (1, 2, 3, 4).
TEST(TextureArchiveTest, PayloadIsTheZlibStreamXoredWithTheDocumentedKeyStream) {
    const std::vector<uint8_t> stream{0x00, 0xf5, 0x5e, 0x6a, 0x93, 0x28, 0x79, 0xea,
                                      0x0e, 0x71, 0x2c, 0x23, 0xdd, 0x64, 0x6d, 0xd7};
    Image image = patternImage(1, 1);
    std::vector<uint8_t> archive = TextureArchive::encode(image, {1, 2, 3, 4});
    std::vector<uint8_t> packed = Zlib::deflate(image.pixels.data(), image.byteCount());
    // The payload is exactly as long as the packed stream, so encryption adds no padding. The
    // comparison also needs Zlib::deflate to give the same bytes here as inside encode.
    ASSERT_EQ(archive.size(), TextureArchive::kHeaderSize + packed.size());
    for (std::size_t i = 0; i < packed.size() && i < stream.size(); ++i) {
        // XOR undoes itself: archive byte ^ key stream byte gives back the packed byte.
        EXPECT_EQ(archive[TextureArchive::kHeaderSize + i] ^ stream[i], packed[i]) << i;
    }
}

TEST(TextureArchiveTest, AnyOtherKeyFails) {
    std::vector<uint8_t> archive = TextureArchive::encode(patternImage(16, 16), kKey);
    for (std::size_t part = 0; part < 4; ++part) {
        // The lowest, a middle and the highest bit of each key part, so a part that is ignored or
        // used only partly is noticed. That makes twelve keys, each one bit away from the right
        // one.
        for (uint32_t bit : {0u, 17u, 31u}) {
            TextureArchive::Key other = kKey;
            other[part] ^= 1u << bit;
            std::string why;
            EXPECT_FALSE(TextureArchive::decode(archive, other, &why)) << part << "/" << bit;
            EXPECT_NE(why.find("wrong key or damaged"), std::string::npos) << why;
        }
    }
}

TEST(TextureArchiveTest, TruncatedArchivesFail) {
    std::vector<uint8_t> archive = TextureArchive::encode(patternImage(16, 16), kKey);
    // Cuts at the places where a reader could run over the end: nothing at all, just the four-byte
    // mark, one byte short of the header, a header without payload, half the file, and all but the
    // last byte.
    for (std::size_t length :
         {std::size_t{0}, std::size_t{4}, TextureArchive::kHeaderSize - 1,
          TextureArchive::kHeaderSize, archive.size() / 2, archive.size() - 1}) {
        std::vector<uint8_t> cut(archive.begin(), archive.begin() + static_cast<long>(length));
        std::string why;
        EXPECT_FALSE(TextureArchive::decode(cut, kKey, &why)) << length;
        EXPECT_FALSE(why.empty());
    }
}

TEST(TextureArchiveTest, DamageAnywhereFails) {
    std::vector<uint8_t> archive = TextureArchive::encode(patternImage(16, 16), kKey);
    // The first six positions fall in the six header fields in turn. Byte 9, for example, is the
    // low byte of the width, so 16 becomes 80.
    for (std::size_t at : {std::size_t{0}, std::size_t{5}, std::size_t{9}, std::size_t{13},
                           std::size_t{17}, std::size_t{21}, std::size_t{30}, archive.size() - 1}) {
        std::vector<uint8_t> damaged = archive;
        damaged[at] ^= 0x40;
        EXPECT_FALSE(TextureArchive::decode(damaged, kKey)) << at;
    }
    std::vector<uint8_t> longer = archive;
    // A surplus byte at the end counts as damage too, even though everything before it is intact.
    longer.push_back(0);
    EXPECT_FALSE(TextureArchive::decode(longer, kKey));
}

// Overwrites the stated size, as damage or a fuzzer does; the payload stays as it was.
void claimSize(std::vector<uint8_t>& archive, uint32_t side) {
    std::vector<uint8_t> header;
    BigEndian::append32(header, side);
    BigEndian::append32(header, side);
    // Must agree with the two sides, or the archive could be refused for the mismatch instead of
    // the size. The product has to fit 32 bits: a side of 16384 gives 2^30, but 32768 would wrap
    // to 0.
    BigEndian::append32(header, side * side * 4);
    // Offset 6 skips the four-byte mark and the 16-bit field after it. The twelve bytes written
    // end just before the checksum at 18.
    std::copy(header.begin(), header.end(), archive.begin() + 6);
}

TEST(TextureArchiveTest, SizeTheStreamCannotHoldIsRefused) {
    std::vector<uint8_t> archive = TextureArchive::encode(patternImage(2, 2), kKey);
    // The stream was packed from 16 bytes of pixels, while the claim is 4096 x 4096 x 4, or 64
    // MiB.
    claimSize(archive, 4096);
    std::string why;
    EXPECT_FALSE(TextureArchive::decode(archive, kKey, &why));
    EXPECT_NE(why.find("too short for the stated size"), std::string::npos) << why;
}

TEST(TextureArchiveTest, PicturesBeyondTheReadableAreaAreRefused) {
    std::vector<uint8_t> archive = TextureArchive::encode(patternImage(2, 2), kKey);
    // The payload is as short as in the test above, yet the expected message is about the picture
    // size, so that check has to come before the one on the stream's length.
    claimSize(archive, 8192);
    std::string why;
    EXPECT_FALSE(TextureArchive::decode(archive, kKey, &why));
    EXPECT_NE(why.find("unsupported picture size"), std::string::npos) << why;
}

// Reading a damaged archive may cost about what the file holds, never what its header claims.
class TextureArchiveDeathTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(TextureArchiveDeathTest, DamagedHeaderCostsNoMoreThanTheFileHolds) {
    const uint32_t side = GetParam();
    // 512 x 512 noise pixels: a payload of about 1 MiB, which passes the compression-ratio bound
    // even for a 16384 x 16384 claim.
    Image noise;
    // Set before the next line, because byteCount() depends on the size.
    noise.width = noise.height = 512;
    noise.pixels = assets_test::noiseBytes(noise.byteCount());
    std::vector<uint8_t> archive = TextureArchive::encode(noise, kKey);
    claimSize(archive, side);
    EXPECT_EXIT(assets_test::exitWithOutcomeUnderCeiling(
                    32 * assets_test::kMiB,
                    [&archive] { return TextureArchive::decode(archive, kKey).has_value(); }),
                ::testing::ExitedWithCode(assets_test::Refused), "");
}

// Claims of 64 MiB and 1 GiB, both above the 32 MiB ceiling, against a payload of about 1 MiB.
INSTANTIATE_TEST_SUITE_P(Claims, TextureArchiveDeathTest, ::testing::Values(4096u, 16384u));

TEST(TextureArchiveTest, InconsistentPixelsAreNotEncoded) {
    LogCapture log;
    // 2 x 2 pixels need 16 bytes, not 15. The 0 x 0 picture below has a matching byte count but is
    // refused as empty; each refusal logs one line.
    EXPECT_TRUE(TextureArchive::encode(std::vector<uint8_t>(15), 2, 2, kKey).empty());
    EXPECT_TRUE(TextureArchive::encode(std::vector<uint8_t>{}, 0, 0, kKey).empty());
    EXPECT_EQ(log.count(), 2u);
}

TEST(TextureArchiveTest, ProcessKeyIsSetPartByPart) {
    // The key belongs to the whole process, so it is saved here and put back at the end. The
    // checks in between are EXPECTs, which do not return early and skip that.
    TextureArchive::Key saved = TextureArchive::getKey();
    for (int i = 0; i < 4; ++i) {
        TextureArchive::setKeyPart(i, kKey[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(TextureArchive::getKey(), kKey);
    {
        LogCapture log;
        // Valid parts are 0 to 3; an index on either side logs a line and leaves the key
        // unchanged.
        TextureArchive::setKeyPart(4, 1);
        TextureArchive::setKeyPart(-1, 1);
        EXPECT_EQ(log.count(), 2u);
    }
    EXPECT_EQ(TextureArchive::getKey(), kKey);
    for (int i = 0; i < 4; ++i) {
        TextureArchive::setKeyPart(i, saved[static_cast<std::size_t>(i)]);
    }
}

TEST(TextureArchiveTest, RecognisesArchiveNames) {
    EXPECT_TRUE(TextureArchive::isArchiveName("themes/home.pvr.ccz"));
    EXPECT_FALSE(TextureArchive::isArchiveName("themes/home.png"));
    // The full ending ".pvr.ccz" is required; ".ccz" alone is not enough.
    EXPECT_FALSE(TextureArchive::isArchiveName("home.ccz"));
}

}  // namespace
}  // namespace engine
