// The texture archive reader with the build's key. The first byte picks the input's form:
// even, the rest is an archive as it is read from disk, which mostly tests the header and the
// decryption of garbage; odd, the rest gives a small picture that is encoded with the right key
// and then damaged at the given places, so that the reader sees a real stream with a few faults.
// An archive that was not damaged must decode to the picture it was made from.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/assets/TextureArchive.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/FuzzInput.h"
#include "tests/fuzz/support/FuzzScratch.h"

namespace {

const engine::TextureArchive::Key kBuildKey = {HEARTHWARD_TEXTURE_KEY0, HEARTHWARD_TEXTURE_KEY1,
                                               HEARTHWARD_TEXTURE_KEY2, HEARTHWARD_TEXTURE_KEY3};

void checkDecodedSize(const std::optional<engine::Image>& image) {
    if (image) {
        fuzz::require(image->pixels.size() == image->byteCount(),
                      "a decoded archive has four bytes for each pixel");
    }
}

void decodeAsRead(fuzz::FuzzInput& input) {
    checkDecodedSize(engine::TextureArchive::decode(input.takeRestBytes(), kBuildKey));
}

void decodeDamagedArchive(fuzz::FuzzInput& input) {
    engine::Image image;
    image.width = input.takeByte() % 32 + 1;
    image.height = input.takeByte() % 32 + 1;
    image.pixels.resize(image.byteCount());
    const std::size_t damages = input.takeByte() % 8;
    for (uint8_t& byte : image.pixels) {
        byte = input.takeByte();
    }
    std::vector<uint8_t> archive = engine::TextureArchive::encode(image, kBuildKey);
    for (std::size_t i = 0; i < damages; ++i) {
        const std::size_t at = input.takeUint16() % archive.size();
        archive[at] ^= input.takeByte() | 1;
    }
    if (input.takeByte() % 2 == 1) {
        archive.resize(input.takeUint16() % archive.size());
    }
    const auto decoded = engine::TextureArchive::decode(archive, kBuildKey);
    checkDecodedSize(decoded);
    if (archive == engine::TextureArchive::encode(image, kBuildKey)) {
        fuzz::require(decoded.has_value() && *decoded == image,
                      "an undamaged archive decodes to its picture");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzScratch::getInstance();
    fuzz::FuzzInput input(data, size);
    if (input.takeByte() % 2 == 0) {
        decodeAsRead(input);
    } else {
        decodeDamagedArchive(input);
    }
    return 0;
}
