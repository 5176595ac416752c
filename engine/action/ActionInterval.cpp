/*
 * Restarts the clock on every start, so a finished action can run again from zero.
 */
#include "engine/action/ActionInterval.h"

#include <algorithm>

namespace engine {

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void ActionInterval::setDuration(float duration) {
    duration_ = std::max(0.0f, duration);
}

}  // namespace engine
