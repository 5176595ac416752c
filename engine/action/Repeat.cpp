/*
 * Plays one inner action round after round, until the count is used up or, in endless mode, until
 * it is stopped.
 */
#include "engine/action/Repeat.h"

namespace engine {

Repeat* Repeat::create(Action* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(Action* action, unsigned times) {
    if (!action) {
        return false;
    }
    inner_ = action;
    times_ = times;
    return true;
}

bool Repeat::initForever(Action* action) {
    // While this is set, roundsLeft never looks at the count, so the 0 passed below has no effect.
    forever_ = true;
    return init(action, 0);
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    rounds_ = 0;
    // With a count of 0 the repeat is done at once and the inner action is not started.
    done_ = !roundsLeft();
    if (!done_) {
        inner_->startWithTarget(target);
    }
}

void Repeat::stop() {
    if (inner_->getTarget()) {
        inner_->stop();
    }
    Action::stop();
}

double Repeat::advance(double dt) {
    if (done_) {
        return dt;
    }
    const unsigned run = getRunId();
    double remaining = dt;
    for (;;) {
        const double before = remaining;
        // Given 1.2, rounds of 0.5 leave 0.7 and then 0.2, which goes into the third round.
        remaining = inner_->advance(remaining);
        // A changed run id means a call-back stopped or restarted this repeat, so the old run must
        // not touch its state.
        if (getRunId() != run || !inner_->isDone()) {
            return 0;
        }
        inner_->stop();
        if (!forever_) {
            ++rounds_;
        }
        if (!roundsLeft()) {
            done_ = true;
            return remaining;
        }
        inner_->startWithTarget(target_);
        if (forever_ && remaining >= before) {
            return 0;
        }
    }
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

}  // namespace engine
