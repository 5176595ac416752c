#include "engine/action/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    setDuration(duration);
    delta_ = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    // The end is fixed now, so that every step of a walk lands on exact multiples of the offset.
    end_ = start_ + delta_;
}

void MoveBy::update(double t) {
    if (target_) {
        target_->setPosition(interpolate(start_, end_, t));
    }
}

MoveBy* MoveBy::clone() const {
    return create(getDuration(), delta_);
}

}  // namespace engine
