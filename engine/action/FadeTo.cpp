/*
 * Blends the node's opacity from the value read at the start to a fixed goal.
 */
#include "engine/action/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    setDuration(duration);
    opacity_ = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(double t) {
    if (target_) {
        float value = interpolate(start_, opacity_, t);
        // The blend is done in float and rounded to the nearest step: 127.5 is set as 128, where a
        // plain cast would give 127.
        target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
    }
}

FadeTo* FadeTo::clone() const {
    return create(getDuration(), opacity_);
}

}  // namespace engine
