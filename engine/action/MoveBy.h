#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Moves the node by a fixed offset from where it stands when the action starts.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(double t) override;
    MoveBy* clone() const override;

    MoveBy() = default;

private:
    Vec2 delta_;
    Vec2 start_;
    Vec2 end_;
};

}  // namespace engine
