/*
 * Gives every unfinished part the same frame time and is done once none is left running.
 */
#include "engine/action/Spawn.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::createWithActions(const std::vector<Action*>& parts) {
    return createAutoreleased<Spawn>(parts);
}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
    for (const auto& part : getParts()) {
        part->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (const auto& part : getParts()) {
        // Parts that have ended were already stopped in advance, so only those still attached to a
        // node are stopped here.
        if (part->getTarget()) {
            part->stop();
        }
    }
    Action::stop();
}

double Spawn::advance(double dt) {
    if (done_) {
        return dt;
    }
    const unsigned run = getRunId();
    // What is left over once the part that needs the longest has ended.
    double remaining = dt;
    bool allDone = true;
    for (const auto& part : getParts()) {
        // Skipped so that a part that ended in an earlier frame is neither advanced nor stopped
        // twice.
        if (part->isDone()) {
            continue;
        }
        double partRemaining = part->advance(dt);
        // A call-back in one part may stop or restart the whole group; the remaining parts must
        // then not be advanced for the old run.
        if (getRunId() != run) {
            return 0;
        }
        if (part->isDone()) {
            part->stop();
            // With a frame of 1.0, parts that end after 0.3 and 0.8 leave 0.7 and 0.2, and 0.2 is
            // passed on.
            remaining = std::min(remaining, partRemaining);
        } else {
            allDone = false;
        }
    }
    if (!allDone) {
        return 0;
    }
    done_ = true;
    return remaining;
}

Spawn* Spawn::clone() const {
    return createWithActions(cloneParts());
}

}  // namespace engine
