/*
 * Blends both scales from their values at the start to those values times the factors, with the
 * two axes kept apart throughout.
 */
#include "engine/action/ScaleBy.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleBy>(duration, scaleX, scaleY);
}

bool ScaleBy::init(float duration, float scaleX, float scaleY) {
    setDuration(duration);
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    return true;
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // Fixed once per run: a scale of 2 with factor 1.5 ends at 3, and a second run would go on to
    // 4.5. A starting scale of 0 stays 0.
    endX_ = startX_ * scaleX_;
    endY_ = startY_ * scaleY_;
}

void ScaleBy::update(double t) {
    if (target_) {
        target_->setScale(interpolate(startX_, endX_, t), interpolate(startY_, endY_, t));
    }
}

ScaleBy* ScaleBy::clone() const {
    return create(getDuration(), scaleX_, scaleY_);
}

}  // namespace engine
