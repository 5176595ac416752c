#pragma once

#include "engine/action/Action.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Runs an action a number of times in a row, restarting it on the same timeline: the time left
// over when one round ends goes into the next round in the same frame.
class Repeat : public Action {
public:
    static Repeat* create(Action* action, unsigned times);
    bool init(Action* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return done_; }
    double advance(double dt) override;
    Repeat* clone() const override;

    Action* getInnerAction() const { return inner_.get(); }

    Repeat() = default;

protected:
    // Without end: a round that takes no time (a lone call-back) then waits for the next frame
    // instead of running again at once, so such a repeat acts once per frame.
    bool initForever(Action* action);

private:
    bool roundsLeft() const { return forever_ || rounds_ < times_; }

    RefPtr<Action> inner_;
    unsigned times_ = 0;
    unsigned rounds_ = 0;
    bool forever_ = false;
    bool done_ = false;
};

}  // namespace engine
