/*
 * Holds one picture whose pixels are either given at once or produced on demand. A non-empty
 * decoder_ marks them as pending: the deferred init() and releasePixels() set it, and the first
 * getImage() after that runs decodeDeferredPixels(), which clears it. The width and height in
 * image_ stay valid throughout.
 */
#include "engine/assets/Texture.h"

#include <utility>

#include "engine/core/Log.h"

namespace engine {

Texture* Texture::create(Image image, const std::string& path) {
    return createAutoreleased<Texture>(std::move(image), path);
}

bool Texture::init(Image image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != image.byteCount()) {
        return false;
    }
    image_ = std::move(image);
    path_ = path;
    return true;
}

Texture* Texture::createDeferred(Image size, const std::string& path, Decoder decoder) {
    return createAutoreleased<Texture>(std::move(size), path, std::move(decoder));
}

bool Texture::init(Image size, const std::string& path, Decoder decoder) {
    if (size.width <= 0 || size.height <= 0 || !size.pixels.empty() || !decoder) {
        return false;
    }
    image_ = std::move(size);
    path_ = path;
    decoder_ = std::move(decoder);
    return true;
}

void Texture::releasePixels(Decoder decoder) {
    // While a decoder is pending there are no pixels to let go, so the one already held stays.
    if (!decoder || decoder_) {
        return;
    }
    // clear() would keep the capacity; swapping with an empty vector gives the memory back.
    std::vector<uint8_t>().swap(image_.pixels);
    decoder_ = std::move(decoder);
}

void Texture::decodeDeferredPixels() const {
    // Emptied before the call, so that each decoder runs once, even when it fails.
    const Decoder decoder = std::exchange(decoder_, nullptr);
    std::string why;
    std::optional<Image> decoded = decoder(why);
    if (decoded && (decoded->width != image_.width || decoded->height != image_.height)) {
        decoded.reset();
        why = "picture size differs from its header";
    }
    if (!decoded) {
        log("TextureCache: cannot load %s: %s", path_.c_str(), why.c_str());
        // A buffer of the full size keeps readers that index by width and height within bounds.
        image_.pixels.assign(image_.byteCount(), 0);
        return;
    }
    image_.pixels = std::move(decoded->pixels);
}

Texture::~Texture() = default;

}  // namespace engine
