#include "engine/action/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

double ActionInstant::advance(double dt) {
    if (!done_) {
        // Marked first: the call may stop or restart this very action.
        done_ = true;
        update(1.0);
    }
    return dt;
}

}  // namespace engine
