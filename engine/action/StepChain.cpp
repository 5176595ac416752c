/*
 * Runs one move or wait at a time and asks the planner for the next when it ends. The planner
 * answers by calling moveBy or wait on the chain, which starts that step at once because the chain
 * has a target; before the chain runs, the step is only stored as pending.
 */
#include "engine/action/StepChain.h"

#include <utility>

#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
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
    // The values are placeholders: startStep calls init again with those of each step.
    move_ = MoveBy::create(0, {});
    wait_ = DelayTime::create(0);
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
    if (kind_ == Kind::Move) {
        move_->init(duration_, delta_);
        step_ = move_.get();
    } else {
        wait_->init(duration_);
        step_ = wait_.get();
    }
    step_->startWithTarget(target_);
}

void StepChain::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    step_ = nullptr;
    // With no step stored the chain counts as done, until setStep starts one and clears the flag.
    done_ = !pending_;
    if (pending_) {
        startStep();
    }
}

void StepChain::stop() {
    // Taken before anything is stopped, so that it describes the chain as the caller found it.
    const bool early = !done_ && target_;
    if (step_ && step_->getTarget()) {
        step_->stop();
    }
    step_ = nullptr;
    Action::stop();
    if (early && onStoppedEarly_) {
        onStoppedEarly_();
    }
}

double StepChain::advance(double dt) {
    if (done_ || !step_) {
        return dt;
    }
    const unsigned run = getRunId();
    double given = dt;
    for (;;) {
        const double rest = step_->advance(given);
        if (!step_->isDone()) {
            return 0;
        }
        step_->stop();
        // Cleared so that a non-null step_ after the planner call means that the planner has set a
        // next step.
        step_ = nullptr;
        planner_(*this);
        // The planner may have stopped or restarted the chain, so this run must end here without
        // marking it done.
        if (getRunId() != run) {
            return 0;
        }
        if (!step_) {
            done_ = true;
            return rest;
        }
        // As between two links of a chain: a step that took no time passes nothing on, or a
        // chain of such steps would never end.
        if (rest <= 0 || rest >= given || target_->areActionsPaused()) {
            return 0;
        }
        // A frame of 0.5 that ends a step with 0.2 to go leaves 0.3 for the next one.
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
