/*
 * Reaches the process-wide window mode through ServiceInstance, which makes a recording one when
 * asked while none is installed.
 */
#include "engine/services/WindowMode.h"

#include "engine/services/RecordingWindowMode.h"
#include "engine/services/ServiceInstance.h"

namespace engine {

WindowMode& WindowMode::getInstance() {
    return ServiceInstance<WindowMode>::get([] { return std::make_unique<RecordingWindowMode>(); });
}

void WindowMode::setInstance(std::unique_ptr<WindowMode> mode) {
    ServiceInstance<WindowMode>::set(std::move(mode));
}

}  // namespace engine
