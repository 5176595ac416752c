/*
 * Reaches the process-wide screen capture through ServiceInstance, building a recording one on
 * demand. Do not keep the reference across setInstance(), which destroys the old object.
 */
#include "engine/services/ScreenCapture.h"

#include "engine/services/RecordingScreenCapture.h"
#include "engine/services/ServiceInstance.h"

namespace engine {

ScreenCapture& ScreenCapture::getInstance() {
    return ServiceInstance<ScreenCapture>::get(
        [] { return std::make_unique<RecordingScreenCapture>(); });
}

void ScreenCapture::setInstance(std::unique_ptr<ScreenCapture> capture) {
    ServiceInstance<ScreenCapture>::set(std::move(capture));
}

}  // namespace engine
