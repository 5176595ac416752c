/*
 * Packs RGBA pixels into a keyed archive and unpacks them again. encode() writes the header,
 * compresses the pixels and XORs the result with a KeyStream; decode() undoes this in reverse
 * order, then compares the checksum. Both decode() and readSize() pass checkHeader() first, which
 * is what lets them index the header fields directly. The process-wide key is kept apart: encode()
 * and decode() use only the key they are handed.
 */
#include "engine/assets/TextureArchive.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/assets/BigEndian.h"
#include "engine/assets/Zlib.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr char kMagic[4] = {'H', 'W', 'T', 'A'};
constexpr const char* kSuffix = ".pvr.ccz";
constexpr uint64_t kGolden = 0x9e3779b97f4a7c15ULL;

// Built on first use, so a key part may be set even while other static objects are still being
// initialised. The reference lets setKeyPart() write in place.
TextureArchive::Key& processKey() {
    static TextureArchive::Key key{};
    return key;
}

// Each step can be undone (xor-shifts and odd multipliers), so two different inputs never give the
// same seed.
uint64_t finalise(uint64_t z) {
    z ^= z >> 30;
    z *= 0xbf58476d1ce4e5b9ULL;
    z ^= z >> 27;
    z *= 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return z;
}

class KeyStream {
public:
    explicit KeyStream(const TextureArchive::Key& key) {
        // Parts 1 and 2 give 0x0000000100000002. The cast has to come before the shift, as
        // shifting a 32-bit value by 32 is undefined.
        uint64_t a = (static_cast<uint64_t>(key[0]) << 32) | key[1];
        uint64_t b = (static_cast<uint64_t>(key[2]) << 32) | key[3];
        s0_ = finalise(a + kGolden);
        s1_ = finalise(b + 2 * kGolden);
        // From two zeros next() would return zero for ever and leave the data unchanged.
        if (s0_ == 0 && s1_ == 0) {
            s1_ = kGolden;
        }
    }

    // XOR undoes itself, so a fresh KeyStream with the same key restores the data. The whole
    // stream must go through one call: 10 bytes take two words, and the six bytes left of the
    // second are discarded, so a further call would not continue at byte 10.
    void apply(uint8_t* data, std::size_t size) {
        for (std::size_t i = 0; i < size; i += 8) {
            uint64_t word = next();
            for (std::size_t j = 0; j < 8 && i + j < size; ++j) {
                data[i + j] ^= static_cast<uint8_t>(word >> (8 * j));
            }
        }
    }

private:
    uint64_t next() {
        uint64_t result = s0_ + s1_;
        // The order matters: s0_ is built from the new s1_, and s1_ is rotated only after that.
        s1_ ^= s0_;
        s0_ = std::rotl(s0_, 24) ^ s1_ ^ (s1_ << 16);
        s1_ = std::rotl(s1_, 37);
        return result;
    }

    uint64_t s0_;
    uint64_t s1_;
};

// Returns false so that a check can report and leave in one statement.
bool fail(std::string* why, const std::string& text) {
    if (why) {
        *why = text;
    }
    return false;
}

bool checkHeader(const std::vector<uint8_t>& bytes, std::string* why) {
    // Comes first because the reads below index into the header without checks of their own.
    if (bytes.size() < TextureArchive::kHeaderSize) {
        return fail(why, "archive shorter than its header");
    }
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return fail(why, "not a texture archive");
    }
    if (BigEndian::read16(&bytes[4]) != TextureArchive::kVersion) {
        return fail(why, "unknown archive version");
    }
    uint32_t width = BigEndian::read32(&bytes[6]);
    uint32_t height = BigEndian::read32(&bytes[10]);
    if (!Image::isReadableSize(width, height)) {
        return fail(why, "unsupported picture size");
    }
    // A 2 x 3 picture must state 24 bytes.
    if (BigEndian::read32(&bytes[14]) != width * height * 4) {
        return fail(why, "length does not match the picture size");
    }
    return true;
}

}  // namespace

std::vector<uint8_t> TextureArchive::encode(const std::vector<uint8_t>& pixels, uint32_t width,
                                            uint32_t height, const Key& key) {
    // Nothing is written that the reader would refuse.
    if (!Image::isReadableSize(width, height) || pixels.size() != std::size_t{width} * height * 4) {
        log("TextureArchive: cannot encode %ux%u pixels from %zu bytes", width, height,
            pixels.size());
        return {};
    }
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    BigEndian::append16(out, kVersion);
    BigEndian::append32(out, width);
    BigEndian::append32(out, height);
    BigEndian::append32(out, static_cast<uint32_t>(pixels.size()));
    // Taken over the plain pixels, so decode() also notices a wrong key or damage that still
    // inflates.
    BigEndian::append32(out, Zlib::crc32(pixels.data(), pixels.size()));
    std::vector<uint8_t> packed = Zlib::deflate(pixels.data(), pixels.size());
    // Compression has to come first: XOR-ed data has no repeats left to shorten.
    KeyStream(key).apply(packed.data(), packed.size());
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

std::vector<uint8_t> TextureArchive::encode(const Image& image, const Key& key) {
    // A negative size becomes 0 here instead of wrapping to a huge unsigned one.
    return encode(image.pixels, static_cast<uint32_t>(std::max(image.width, 0)),
                  static_cast<uint32_t>(std::max(image.height, 0)), key);
}

std::optional<Image> TextureArchive::decode(const std::vector<uint8_t>& bytes, const Key& key,
                                            std::string* why) {
    if (!checkHeader(bytes, why)) {
        return std::nullopt;
    }
    uint32_t width = BigEndian::read32(&bytes[6]);
    uint32_t height = BigEndian::read32(&bytes[10]);
    uint32_t length = BigEndian::read32(&bytes[14]);
    uint32_t crc = BigEndian::read32(&bytes[18]);

    // A copy, since the key stream is applied in place and the caller's bytes stay as they are.
    std::vector<uint8_t> packed(bytes.begin() + kHeaderSize, bytes.end());
    KeyStream(key).apply(packed.data(), packed.size());
    std::string problem;
    // checkHeader() has tied the length to width and height, so pixels of exactly this length fill
    // the picture.
    auto pixels = Zlib::inflateExactly(packed.data(), packed.size(), length, &problem);
    if (!pixels) {
        fail(why, problem + " (wrong key or damaged archive)");
        return std::nullopt;
    }
    if (Zlib::crc32(pixels->data(), pixels->size()) != crc) {
        fail(why, "pixel checksum mismatch (wrong key or damaged archive)");
        return std::nullopt;
    }
    Image image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels = std::move(*pixels);
    return image;
}

std::optional<Image> TextureArchive::readSize(const std::vector<uint8_t>& bytes, std::string* why) {
    if (!checkHeader(bytes, why)) {
        return std::nullopt;
    }
    // The header is not encrypted, so no key is needed.
    return Image::sizeOnly(static_cast<int>(BigEndian::read32(&bytes[6])),
                           static_cast<int>(BigEndian::read32(&bytes[10])));
}

void TextureArchive::setKeyPart(int index, uint32_t value) {
    if (index < 0 || index >= 4) {
        log("TextureArchive: key part index %d is outside 0..3", index);
        return;
    }
    processKey()[static_cast<std::size_t>(index)] = value;
}

TextureArchive::Key TextureArchive::getKey() {
    return processKey();
}

bool TextureArchive::isArchiveName(const std::string& path) {
    std::size_t suffixLength = std::strlen(kSuffix);
    // The length test guards the subtraction, which would wrap for a shorter path. Case counts:
    // "a.PVR.CCZ" is not an archive name.
    return path.size() >= suffixLength &&
           path.compare(path.size() - suffixLength, suffixLength, kSuffix) == 0;
}

}  // namespace engine
