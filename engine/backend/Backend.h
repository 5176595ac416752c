#pragma once

#include "engine/core/Geometry.h"

namespace engine {

class Renderer;

// What the director needs of the platform: a frame size and a renderer.
class Backend {
public:
    virtual ~Backend() = default;
    // The window's drawing area in pixels.
    virtual Size getFrameSize() const = 0;
    virtual Renderer& getRenderer() = 0;
    // False when nothing reads the drawing (a headless run that captures nothing): the director
    // then updates the scene without visiting it for drawing.
    virtual bool drawsFrames() const { return true; }
};

}  // namespace engine
