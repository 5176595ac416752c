#pragma once

#include <vector>

#include "engine/services/WindowMode.h"

namespace engine {

// No window: keeps the mode it was given and every switch asked for, for tests to read.
class RecordingWindowMode : public WindowMode {
public:
    bool isFullscreen() const override { return fullscreen_; }
    void setFullscreen(bool fullscreen) override;
    const std::vector<bool>& requests() const { return requests_; }

private:
    bool fullscreen_ = false;
    std::vector<bool> requests_;
};

}  // namespace engine
