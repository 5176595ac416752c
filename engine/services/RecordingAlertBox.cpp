/*
 * Appends each alert to a list instead of displaying it.
 */
#include "engine/services/RecordingAlertBox.h"

namespace engine {

void RecordingAlertBox::showAlert(const std::string& title, const std::string& message) {
    alerts.push_back({title, message});
}

}  // namespace engine
