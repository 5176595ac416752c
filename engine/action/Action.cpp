/*
 * Sets and clears an action's target, counting both so that a composite notices a restart.
 */
#include "engine/action/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    ++runId_;
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() {
    ++runId_;
    target_ = nullptr;
}

void Action::update(double) {}

}  // namespace engine
