/*
 * Draws the running scene through the window's own renderer, encodes the result as PNG in memory
 * and writes it to disk, returning false when there is nothing to write or the write fails.
 */
#include "engine/backend/sdl/SdlScreenCapture.h"

#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/PngCodec.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Director.h"
#include "engine/core/Log.h"

namespace engine {

bool SdlScreenCapture::capture(const std::string& path) {
    SdlRenderer& renderer = backend_.getSdlRenderer();
    renderer.beginFrame();
    Director::getInstance().visitRunningScene(renderer);
    // Submits the waiting quads and the overlay without presenting, so the pixels can still be
    // read.
    renderer.finishFrame();
    std::vector<uint8_t> png = PngCodec::encode(renderer.readPixels());
    if (png.empty()) {
        log("SdlScreenCapture: nothing to write to %s", path.c_str());
        return false;
    }
    if (!FileUtils::getInstance().writeFileAtomically(path, std::string(png.begin(), png.end()))) {
        log("SdlScreenCapture: %s cannot be written", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
