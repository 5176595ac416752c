// The PNG decoder on any bytes: a refusal or a picture of a readable size with a full pixel
// buffer, which the encoder writes as a PNG decoding to the same picture.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/assets/PngCodec.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzScratch::getInstance();
    const auto image = engine::PngCodec::decode(std::vector<uint8_t>(data, data + size));
    if (!image) {
        return 0;
    }
    fuzz::require(engine::Image::isReadableSize(static_cast<uint32_t>(image->width),
                                                static_cast<uint32_t>(image->height)),
                  "a decoded picture has a readable size");
    fuzz::require(image->pixels.size() == image->byteCount(),
                  "a decoded picture has four bytes for each pixel");
    const auto again = engine::PngCodec::decode(engine::PngCodec::encode(*image));
    fuzz::require(again.has_value() && *again == *image,
                  "an encoded picture decodes to the same picture");
    return 0;
}
