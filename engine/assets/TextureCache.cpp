/*
 * Shares one texture per file and decides when each is dropped. addImage() resolves the name to a
 * full path, then returns the cached texture or calls load(), which decodes at once or, when
 * deferred, reads the size and leaves a decoder that calls readFile() later. Dropping takes two
 * stages: removeUnusedTextures() erases what only the cache holds and marks the rest in
 * droppedWhenReleased_, and removeReleasedTextures() goes through those marks later. A failed load
 * is not remembered, so the next request tries the file again.
 */
#include "engine/assets/TextureCache.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/TextureArchive.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The picture of the file, or with `sizeOnly` its size alone from the header.
std::optional<Image> readFile(const std::string& fullPath, bool sizeOnly, std::string& why) {
    // The whole file is read even for its size alone; `sizeOnly` saves the decoding.
    std::vector<uint8_t> bytes = FileUtils::getInstance().getDataFromFile(fullPath);
    if (bytes.empty()) {
        why = "unreadable or empty";
        return std::nullopt;
    }
    // The name picks the format, not the content. The key is fetched at this moment, so a deferred
    // archive is decoded with the key in force when its pixels are first read.
    if (TextureArchive::isArchiveName(fullPath)) {
        return sizeOnly ? TextureArchive::readSize(bytes, &why)
                        : TextureArchive::decode(bytes, TextureArchive::getKey(), &why);
    }
    if (endsWith(fullPath, ".png")) {
        return sizeOnly ? PngCodec::readSize(bytes, &why) : PngCodec::decode(bytes, &why);
    }
    why = "not a .png or .pvr.ccz file";
    return std::nullopt;
}

}  // namespace

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

Texture* TextureCache::addImage(const std::string& path) {
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) {
        log("TextureCache: %s not found", path.c_str());
        return nullptr;
    }
    // Two names that resolve to the same full path share one texture.
    auto found = textures_.find(fullPath);
    if (found != textures_.end()) {
        return found->second.get();
    }
    RefPtr<Texture> texture = load(fullPath);
    if (!texture) {
        return nullptr;
    }
    textures_.emplace(fullPath, texture);
    // The pointer is borrowed: a caller that takes no reference of its own loses the texture at
    // the next removeUnusedTextures().
    return texture.get();
}

RefPtr<Texture> TextureCache::load(const std::string& fullPath) const {
    if (decodingDeferred_) {
        return loadDeferred(fullPath);
    }
    std::string why;
    std::optional<Image> image = readFile(fullPath, false, why);
    if (!image) {
        log("TextureCache: cannot load %s: %s", fullPath.c_str(), why.c_str());
        return nullptr;
    }
    // Not autoreleased: the cache is the only holder at once, so an unused texture can be dropped
    // before the frame ends.
    auto* texture = new Texture();
    // `held` must take its reference before release() gives up the one from `new`; the other way
    // round the count would reach zero and the texture would be destroyed.
    RefPtr<Texture> held(texture);
    texture->release();
    if (!texture->init(std::move(*image), fullPath)) {
        log("TextureCache: cannot load %s: empty picture", fullPath.c_str());
        return nullptr;
    }
    return held;
}

RefPtr<Texture> TextureCache::loadDeferred(const std::string& fullPath) const {
    std::string why;
    std::optional<Image> size = readFile(fullPath, true, why);
    if (!size) {
        log("TextureCache: cannot load %s: %s", fullPath.c_str(), why.c_str());
        return nullptr;
    }
    auto* texture = new Texture();
    RefPtr<Texture> held(texture);
    texture->release();
    // The path is captured by value because the decoder outlives this call.
    const Texture::Decoder decoder = [fullPath](std::string& problem) {
        return readFile(fullPath, false, problem);
    };
    if (!texture->init(std::move(*size), fullPath, decoder)) {
        log("TextureCache: cannot load %s: empty picture", fullPath.c_str());
        return nullptr;
    }
    return held;
}

std::string TextureCache::keyFor(const std::string& path) const {
    // A key already in the map is used as it stands, without asking the file system.
    if (textures_.count(path) > 0) {
        return path;
    }
    return FileUtils::getInstance().fullPathForFilename(path);
}

Texture* TextureCache::getTextureForKey(const std::string& path) const {
    auto found = textures_.find(keyFor(path));
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference.
        if (it->second->getReferenceCount() == 1) {
            // The mark goes first, as it->first is destroyed with the entry.
            droppedWhenReleased_.erase(it->first);
            it = textures_.erase(it);
        } else {
            droppedWhenReleased_.insert(it->first);
            ++it;
        }
    }
}

void TextureCache::removeReleasedTextures() {
    for (auto key = droppedWhenReleased_.begin(); key != droppedWhenReleased_.end();) {
        auto found = textures_.find(*key);
        // A mark whose texture has left the cache some other way is simply discarded; one still in
        // use is kept for the next call.
        if (found == textures_.end() || found->second->getReferenceCount() == 1) {
            if (found != textures_.end()) {
                textures_.erase(found);
            }
            key = droppedWhenReleased_.erase(key);
        } else {
            ++key;
        }
    }
}

void TextureCache::removeTexture(Texture* texture) {
    // Compares by identity, so a texture the cache does not hold changes nothing. Users with their
    // own reference keep theirs.
    std::erase_if(textures_, [texture](const auto& entry) { return entry.second == texture; });
}

void TextureCache::removeTextureForKey(const std::string& path) {
    textures_.erase(keyFor(path));
}

bool TextureCache::releasePixels(Texture& texture) const {
    auto found = textures_.find(texture.getPath());
    // An equal path is not enough: a texture removed from the cache while in use keeps its path
    // after the file has been read again into another object.
    if (found == textures_.end() || found->second.get() != &texture) {
        return false;
    }
    const std::string fullPath = found->first;
    texture.releasePixels(
        [fullPath](std::string& problem) { return readFile(fullPath, false, problem); });
    // Also true when the pixels were already pending; the texture then keeps its earlier decoder.
    return true;
}

void TextureCache::removeAllTextures() {
    // Textures held elsewhere live on, but the next addImage() of their file reads a new one.
    textures_.clear();
    droppedWhenReleased_.clear();
}

}  // namespace engine
