/*
 * Keeps the current navigation in ServiceInstance: get is handed a factory for the recording
 * implementation, and set takes ownership of a replacement.
 */
#include "ui/ScreenNavigation.h"

#include "engine/services/ServiceInstance.h"
#include "ui/RecordingScreenNavigation.h"

ScreenNavigation& ScreenNavigation::getInstance() {
    return engine::ServiceInstance<ScreenNavigation>::get(
        [] { return std::make_unique<RecordingScreenNavigation>(); });
}

void ScreenNavigation::setInstance(std::unique_ptr<ScreenNavigation> navigation) {
    engine::ServiceInstance<ScreenNavigation>::set(std::move(navigation));
}
