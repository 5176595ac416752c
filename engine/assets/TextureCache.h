#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Textures read from ".png" files and ".pvr.ccz" archives, keyed by their full path. The cache
// holds each texture; a texture that only the cache holds is dropped by removeUnusedTextures().
class TextureCache {
public:
    static TextureCache& getInstance();

    // The cached texture of the file, reading it on first use. A missing, unreadable or damaged
    // file logs one line and gives null.
    Texture* addImage(const std::string& path);
    // `path` is a resource name or the full path the texture was cached under.
    Texture* getTextureForKey(const std::string& path) const;
    // Drops the textures only the cache holds. Those still in use (as the pictures of a layer
    // that asks this as it leaves, while its nodes still show them) are dropped at the end of the
    // frame in which their last user lets them go.
    void removeUnusedTextures();
    // At a frame's end: drops what removeUnusedTextures() found in use and only the cache holds
    // now.
    void removeReleasedTextures();
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    // Lets the decoded pixels of one of its files' textures go, to be read from the file again
    // when they are next wanted: for a renderer that keeps its own copy of what it shows. False
    // for a texture that is not the cache's (such as one made in memory), which keeps its pixels.
    bool releasePixels(Texture& texture) const;
    std::size_t getTextureCount() const { return textures_.size(); }
    // When set, textures read from now on take their size from the file's header and decode
    // their pixels when these are first read (a run that draws nothing never decodes them).
    void setDecodingDeferred(bool deferred) { decodingDeferred_ = deferred; }

private:
    TextureCache() = default;
    RefPtr<Texture> load(const std::string& fullPath) const;
    // A key as given or the full path of a resource name.
    std::string keyFor(const std::string& path) const;

    RefPtr<Texture> loadDeferred(const std::string& fullPath) const;

    std::map<std::string, RefPtr<Texture>> textures_;
    std::set<std::string> droppedWhenReleased_;
    bool decodingDeferred_ = false;
};

}  // namespace engine
