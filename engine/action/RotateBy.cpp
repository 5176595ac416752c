/*
 * Adds the same turn to both rotation skews, blending each from the value it had at the start.
 */
#include "engine/action/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    return createAutoreleased<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    setDuration(duration);
    degrees_ = degrees;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getRotationSkewX();
    startY_ = target->getRotationSkewY();
}

void RotateBy::update(double t) {
    if (target_) {
        // Each skew has its own start, so the difference between them is kept: 0 and 180 turned by
        // 90 end at 90 and 270.
        target_->setRotationSkewX(interpolate(startX_, startX_ + degrees_, t));
        target_->setRotationSkewY(interpolate(startY_, startY_ + degrees_, t));
    }
}

RotateBy* RotateBy::clone() const {
    return create(getDuration(), degrees_);
}

}  // namespace engine
