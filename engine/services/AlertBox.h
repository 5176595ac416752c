#pragma once

#include <memory>
#include <string>

namespace engine {

// The platform's native alert: a title, a text and one button. The call does not wait for the
// button.
class AlertBox {
public:
    virtual ~AlertBox() = default;

    static AlertBox& getInstance();
    static void setInstance(std::unique_ptr<AlertBox> alertBox);

    virtual void showAlert(const std::string& title, const std::string& message) = 0;
};

}  // namespace engine
