/*
 * Checks a picture before taking it over: one without positive sides, or whose pixel buffer does
 * not match its size, leaves the texture unchanged.
 */
#include "engine/assets/Texture.h"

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

Texture::~Texture() = default;

}  // namespace engine
