/*
 * Reaches the shared alert box through ServiceInstance, giving it a factory for a
 * RecordingAlertBox; setInstance passes on ownership of another one.
 */
#include "engine/services/AlertBox.h"

#include "engine/services/RecordingAlertBox.h"
#include "engine/services/ServiceInstance.h"

namespace engine {

AlertBox& AlertBox::getInstance() {
    return ServiceInstance<AlertBox>::get([] { return std::make_unique<RecordingAlertBox>(); });
}

void AlertBox::setInstance(std::unique_ptr<AlertBox> alertBox) {
    ServiceInstance<AlertBox>::set(std::move(alertBox));
}

}  // namespace engine
