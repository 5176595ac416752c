#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Turns the node clockwise by a number of degrees over the duration. Both rotation skews turn by
// the same amount, so a mirrored node stays mirrored.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(double t) override;
    RotateBy* clone() const override;

    RotateBy() = default;

private:
    float degrees_ = 0;
    float startX_ = 0;
    float startY_ = 0;
};

}  // namespace engine
