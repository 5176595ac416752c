#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Moves the node in a straight line from where it stands when the action starts to a position.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& destination);
    bool init(float duration, const Vec2& destination);

    void startWithTarget(Node* target) override;
    void update(double t) override;
    MoveTo* clone() const override;

    MoveTo() = default;

private:
    Vec2 destination_;
    Vec2 start_;
};

}  // namespace engine
