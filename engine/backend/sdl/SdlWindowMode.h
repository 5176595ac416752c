#pragma once

#include "engine/services/WindowMode.h"

namespace engine {

class SdlBackend;

// The window's fullscreen switch, as F11 works it. The window is not owned.
class SdlWindowMode : public WindowMode {
public:
    explicit SdlWindowMode(SdlBackend& window) : window_(window) {}

    bool isFullscreen() const override;
    void setFullscreen(bool fullscreen) override;

private:
    SdlBackend& window_;
};

}  // namespace engine
