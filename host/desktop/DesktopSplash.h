#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class Renderer;
}  // namespace engine

namespace host {

// The launch picture the host shows in the window while the game starts: the game's name on a
// plain ground, drawn over the design area.
class DesktopSplash {
public:
    void draw(engine::Renderer& renderer);

private:
    void build();

    engine::RefPtr<engine::Node> picture_;
};

}  // namespace host
