/*
 * Bends the progress handed to an inner action, which takes its duration from and is started and
 * stopped together with this one.
 */
#include "engine/action/EaseInOut.h"

#include <cmath>

namespace engine {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseInOut>(action, rate);
}

bool EaseInOut::init(ActionInterval* action, float rate) {
    // A null action is refused here because the other methods use inner_ without checking it.
    if (!action) {
        return false;
    }
    inner_ = action;
    rate_ = rate;
    setDuration(action->getDuration());
    return true;
}

double EaseInOut::ease(double progress, double rate) {
    if (progress <= 0.0) {
        return 0.0;
    }
    if (progress >= 1.0) {
        return 1.0;
    }
    double doubled = progress * 2.0;
    if (doubled < 1.0) {
        return 0.5 * std::pow(doubled, rate);
    }
    // Mirrors the first half: at rate 2, progress 0.25 gives 0.125 and progress 0.75 gives 0.875.
    return 1.0 - 0.5 * std::pow(2.0 - doubled, rate);
}

void EaseInOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseInOut::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void EaseInOut::update(double t) {
    inner_->update(ease(t, rate_));
}

EaseInOut* EaseInOut::clone() const {
    // The inner action is cloned as well, since it holds the state of its own run.
    return create(inner_->clone(), rate_);
}

}  // namespace engine
