#include "engine/action/StepChain.h"

#include <utility>

#include <algorithm>

#include "engine/action/ActionInterval.h"
#include "engine/scene/Node.h"

namespace engine {

// Defined here, where MoveBy and DelayTime are complete, as the header only declares them.
StepChain::StepChain() = default;
StepChain::~StepChain() = default;

StepChain* StepChain::create(Planner planner) {
    return createAutoreleased<StepChain>(std::move(planner));
}

bool StepChain::init(Planner planner) {
    if (!planner) {
        return false;
    }
    planner_ = std::move(planner);
    return true;
}

void StepChain::moveBy(float duration, const Vec2& delta) {
    setStep(Kind::Move, duration, delta);
}

void StepChain::wait(float duration) {
    setStep(Kind::Wait, duration, {});
}

void StepChain::setStep(Kind kind, float duration, const Vec2& delta) {
    kind_ = kind;
    duration_ = duration;
    delta_ = delta;
    pending_ = true;
    // A step set while the chain runs starts where the node stands now, as a new link would.
    if (target_) {
        startStep();
    }
}

void StepChain::startStep() {
    pending_ = false;
    done_ = false;
    stepping_ = true;
    stepOver_ = false;
    stepDuration_ = std::max(0.0f, duration_);
    stepElapsed_ = 0;
    // The end is fixed now, so that every step of a walk lands on exact multiples of the offset.
    stepFrom_ = target_->getPosition();
    stepTo_ = stepFrom_ + delta_;
}

double StepChain::advanceStep(double dt) {
    if (stepOver_) {
        return dt;
    }
    stepElapsed_ += dt;
    const bool over = stepElapsed_ + ActionInterval::kTimeMargin >= stepDuration_;
    if (kind_ == Kind::Move && target_) {
        target_->setPosition(ActionInterval::interpolate(
            stepFrom_, stepTo_, over ? 1.0 : stepElapsed_ / stepDuration_));
    }
    if (!over) {
        return 0;
    }
    stepOver_ = true;
    return std::max(0.0, stepElapsed_ - stepDuration_);
}

void StepChain::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    stepping_ = false;
    done_ = !pending_;
    if (pending_) {
        startStep();
    }
}

void StepChain::stop() {
    const bool early = !done_ && target_;
    stepping_ = false;
    Action::stop();
    if (early && onStoppedEarly_) {
        onStoppedEarly_();
    }
}

double StepChain::advance(double dt) {
    if (done_ || !stepping_) {
        return dt;
    }
    const unsigned run = getRunId();
    double given = dt;
    for (;;) {
        const double rest = advanceStep(given);
        if (!stepOver_) {
            return 0;
        }
        stepping_ = false;
        planner_(*this);
        if (getRunId() != run) {
            return 0;
        }
        if (!stepping_) {
            done_ = true;
            return rest;
        }
        // As between two links of a chain: a step that took no time passes nothing on, or a
        // chain of such steps would never end.
        if (rest <= 0 || rest >= given || target_->areActionsPaused()) {
            return 0;
        }
        given = rest;
    }
}

StepChain* StepChain::clone() const {
    StepChain* copy = create(planner_);
    if (!copy) {
        return nullptr;
    }
    copy->onStoppedEarly_ = onStoppedEarly_;
    // The copy gets only the step set last, which stays pending until the copy is run; later steps
    // come from its planner.
    if (kind_ != Kind::None) {
        copy->setStep(kind_, duration_, delta_);
    }
    return copy;
}

}  // namespace engine
