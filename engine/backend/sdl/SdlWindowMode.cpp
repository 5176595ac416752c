/*
 * Passes the fullscreen query and switch straight to the SDL backend, storing no state here.
 */
#include "engine/backend/sdl/SdlWindowMode.h"

#include "engine/backend/sdl/SdlBackend.h"

namespace engine {

bool SdlWindowMode::isFullscreen() const {
    return window_.isFullscreen();
}

void SdlWindowMode::setFullscreen(bool fullscreen) {
    window_.setFullscreen(fullscreen);
}

}  // namespace engine
