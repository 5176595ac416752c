/*
 * Keeps one current part running and hands each part's unused time to the next; current_ moves
 * forward only, until a new start resets it.
 */
#include "engine/action/Sequence.h"

namespace engine {

Sequence* Sequence::createWithActions(const std::vector<Action*>& parts) {
    return createAutoreleased<Sequence>(parts);
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
    startPart(0);
}

void Sequence::startPart(std::size_t index) {
    current_ = index;
    // An index past the last part starts nothing and ends the loop in advance; an empty sequence
    // thus passes on all its time.
    if (current_ < getParts().size()) {
        getParts()[current_]->startWithTarget(target_);
    }
}

void Sequence::stop() {
    if (!done_ && current_ < getParts().size()) {
        getParts()[current_]->stop();
    }
    Action::stop();
}

double Sequence::advance(double dt) {
    if (done_) {
        return dt;
    }
    const unsigned run = getRunId();
    double remaining = dt;
    while (current_ < getParts().size()) {
        Action* part = getParts()[current_].get();
        remaining = part->advance(remaining);
        // A call-back in the part may have stopped or restarted the sequence, and then current_
        // belongs to another run.
        if (getRunId() != run || !part->isDone()) {
            return 0;
        }
        part->stop();
        startPart(current_ + 1);
    }
    done_ = true;
    return remaining;
}

Sequence* Sequence::clone() const {
    return createWithActions(cloneParts());
}

}  // namespace engine
