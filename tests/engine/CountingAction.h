#pragma once

#include "engine/action/Action.h"

namespace engine::testing {

// An endless action that counts the frames it was stepped in.
class CountingAction : public Action {
public:
    static CountingAction* create() {
        auto* action = new CountingAction();
        action->autorelease();
        return action;
    }
    bool isDone() const override { return false; }
    double advance(double) override {
        ++steps;
        return 0;
    }
    Action* clone() const override { return create(); }
    int steps = 0;
};

}  // namespace engine::testing
