/*
 * Blends the node's position from the one read at the start to a fixed destination.
 */
#include "engine/action/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& destination) {
    return createAutoreleased<MoveTo>(duration, destination);
}

bool MoveTo::init(float duration, const Vec2& destination) {
    setDuration(duration);
    destination_ = destination;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read here and not in init, so that inside a sequence the move begins where the earlier parts
    // left the node.
    start_ = target->getPosition();
}

void MoveTo::update(double t) {
    if (target_) {
        target_->setPosition(interpolate(start_, destination_, t));
    }
}

MoveTo* MoveTo::clone() const {
    return create(getDuration(), destination_);
}

}  // namespace engine
