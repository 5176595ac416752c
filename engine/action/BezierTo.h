#pragma once

#include "engine/action/BezierBy.h"

namespace engine {

// Moves the node along a cubic Bezier curve given in the parent's space, from where the node
// stands when the action starts to the curve's end point.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    BezierTo* clone() const override;

    BezierTo() = default;
};

}  // namespace engine
