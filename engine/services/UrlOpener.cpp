/*
 * Reaches the process-wide URL opener through ServiceInstance, building a recording one on demand.
 * A reference from getInstance() ends when setInstance() replaces the object.
 */
#include "engine/services/UrlOpener.h"

#include "engine/services/RecordingUrlOpener.h"
#include "engine/services/ServiceInstance.h"

namespace engine {

UrlOpener& UrlOpener::getInstance() {
    return ServiceInstance<UrlOpener>::get([] { return std::make_unique<RecordingUrlOpener>(); });
}

void UrlOpener::setInstance(std::unique_ptr<UrlOpener> opener) {
    ServiceInstance<UrlOpener>::set(std::move(opener));
}

}  // namespace engine
