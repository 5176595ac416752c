/*
 * Flies a curve given as absolute points by turning them, on every start, into the offsets that
 * BezierBy works with.
 */
#include "engine/action/BezierTo.h"

namespace engine {

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierTo>(duration, config);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    const BezierConfig& absolute = getConfig();
    Vec2 start = getStart();
    // With the node at x = 10, an absolute x of 30 becomes an offset of 20.
    setCurve({absolute.controlPoint1 - start, absolute.controlPoint2 - start,
              absolute.endPosition - start},
             absolute.endPosition);
}

BezierTo* BezierTo::clone() const {
    return create(getDuration(), getConfig());
}

}  // namespace engine
