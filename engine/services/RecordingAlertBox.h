#pragma once

#include <string>
#include <vector>

#include "engine/services/AlertBox.h"

namespace engine {

// Headless alert box: remembers every alert it was asked to show.
class RecordingAlertBox : public AlertBox {
public:
    struct Alert {
        std::string title;
        std::string message;
        bool operator==(const Alert&) const = default;
    };

    void showAlert(const std::string& title, const std::string& message) override;

    std::vector<Alert> alerts;
};

}  // namespace engine
