#pragma once

#include <memory>

namespace engine {

// Whether the game fills the screen or sits in a window.
class WindowMode {
public:
    virtual ~WindowMode() = default;

    static WindowMode& getInstance();
    static void setInstance(std::unique_ptr<WindowMode> mode);

    virtual bool isFullscreen() const = 0;
    virtual void setFullscreen(bool fullscreen) = 0;
};

}  // namespace engine
