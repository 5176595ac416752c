/*
 * Keeps an uploaded texture together with a weak reference to its renderer's life token, and
 * destroys the texture only while that token exists.
 */
#include "engine/backend/sdl/SdlTextureHandle.h"

namespace engine {

SdlTextureHandle::SdlTextureHandle(SDL_Texture* texture, const void* owner,
                                   std::weak_ptr<const void> ownerAlive)
    : texture_(texture), owner_(owner), ownerAlive_(std::move(ownerAlive)) {}

SdlTextureHandle::~SdlTextureHandle() {
    if (texture_ && !ownerAlive_.expired()) {
        SDL_DestroyTexture(texture_);
    }
}

}  // namespace engine
