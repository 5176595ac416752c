#pragma once

#include <optional>

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}  // namespace engine

// While a bomb is armed, a red ring of the bomb's reach under the mouse pointer shows where it
// would fall; it goes with the drop or the call-off. Only drawn: the drop itself stays a tap.
class BombAimRing : public engine::Node {
public:
    static BombAimRing* create();
    bool init() override;

    // `pointer` in screen points; empty without a pointer (a touch screen, or it left).
    void follow(const std::optional<engine::Vec2>& pointer);
    bool isShown() const;
    engine::Sprite* getRing() const { return ring_; }

    BombAimRing() = default;

private:
    engine::Sprite* ring_ = nullptr;  // a child
};
