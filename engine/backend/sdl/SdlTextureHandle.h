#pragma once

#include <memory>

#include <SDL.h>

#include "engine/assets/TextureHandle.h"

namespace engine {

// A texture's pixels uploaded to one SDL renderer. A renderer destroys its textures when it goes,
// so the handle frees its texture only while that renderer still lives. A handle whose upload
// failed holds no texture and keeps the renderer from trying again every frame.
class SdlTextureHandle : public TextureHandle {
public:
    SdlTextureHandle(SDL_Texture* texture, const void* owner, std::weak_ptr<const void> ownerAlive);
    ~SdlTextureHandle() override;
    SdlTextureHandle(const SdlTextureHandle&) = delete;
    SdlTextureHandle& operator=(const SdlTextureHandle&) = delete;

    SDL_Texture* getTexture() const { return texture_; }
    bool belongsTo(const void* owner) const { return owner == owner_ && !ownerAlive_.expired(); }

private:
    SDL_Texture* texture_;
    const void* owner_;
    std::weak_ptr<const void> ownerAlive_;
};

}  // namespace engine
