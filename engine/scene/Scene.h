#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a tree the director runs; as large as the visible design area.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    Scene() = default;
};

}  // namespace engine
