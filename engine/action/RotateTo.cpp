/*
 * Works out at the start how far each rotation skew must turn to reach the goal the short way,
 * then adds a growing share of that turn on each update.
 */
#include "engine/action/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {

// The turn from `from` to `to` in (-180, 180].
double shortestTurn(double from, double to) {
    // Takes off whole turns: from 350 to 10 the difference of -340 becomes 20.
    double turn = std::remainder(to - from, 360.0);
    // Half a turn can come out with either sign, so it is made positive to give one fixed
    // direction.
    return turn == -180.0 ? 180.0 : turn;
}

float turned(float start, double turn, float end, double t) {
    // Start plus turn may be whole turns away from the goal (350 + 20 is 370, not 10), so the end
    // is set directly.
    return t >= 1.0 ? end : static_cast<float>(start + turn * t);
}

}  // namespace

RotateTo* RotateTo::create(float duration, float degrees) {
    return createAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    setDuration(duration);
    degrees_ = degrees;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getRotationSkewX();
    startY_ = target->getRotationSkewY();
    turnX_ = shortestTurn(startX_, degrees_);
    turnY_ = shortestTurn(startY_, degrees_);
}

void RotateTo::update(double t) {
    if (target_) {
        target_->setRotationSkewX(turned(startX_, turnX_, degrees_, t));
        target_->setRotationSkewY(turned(startY_, turnY_, degrees_, t));
    }
}

RotateTo* RotateTo::clone() const {
    return create(getDuration(), degrees_);
}

}  // namespace engine
