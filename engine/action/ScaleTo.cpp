/*
 * Blends both scales from their values at the start to fixed goals, with the two axes kept apart
 * throughout.
 */
#include "engine/action/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    setDuration(duration);
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // The goal does not depend on the starting scale, so a second run finds the node already there
    // and changes nothing, unless the scale was altered in between.
    endX_ = scaleX_;
    endY_ = scaleY_;
}

void ScaleTo::update(double t) {
    if (target_) {
        target_->setScale(interpolate(startX_, endX_, t), interpolate(startY_, endY_, t));
    }
}

ScaleTo* ScaleTo::clone() const {
    return create(getDuration(), scaleX_, scaleY_);
}

}  // namespace engine
