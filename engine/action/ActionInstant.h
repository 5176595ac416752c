#pragma once

#include "engine/action/Action.h"

namespace engine {

// An action that takes no time: it acts in the first frame it is stepped and ends at once,
// leaving the whole frame time to whatever follows it.
class ActionInstant : public Action {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    double advance(double dt) override;

private:
    bool done_ = false;
};

}  // namespace engine
