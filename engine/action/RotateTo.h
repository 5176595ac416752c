#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Turns the node to a rotation in degrees over the duration, the short way round (never more
// than half a turn), and ends on exactly the rotation asked for.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(double t) override;
    RotateTo* clone() const override;

    RotateTo() = default;

private:
    float degrees_ = 0;
    float startX_ = 0;
    float startY_ = 0;
    double turnX_ = 0;
    double turnY_ = 0;
};

}  // namespace engine
