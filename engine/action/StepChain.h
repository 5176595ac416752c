#pragma once

#include <functional>
#include <utility>

#include "engine/action/Action.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"

namespace engine {

// A walk of timed steps planned one at a time: each step is a move by an offset or a wait, and
// when one ends the planner is called, in that frame, to set the next. It keeps the timing of a
// chain of "step, then call back" sequences that restarts itself from its call-back, in one action
// made once: the rest of the frame goes on into the next step only when the step that ended used
// part of the time it was given, and not once the node's actions are paused. A planner that sets
// no next step ends the chain; one that stops the chain's actions stops it.
class StepChain : public Action {
public:
    using Planner = std::function<void(StepChain&)>;

    static StepChain* create(Planner planner);
    bool init(Planner planner);

    // The next step: set from the planner, or for the first step before the chain is run or
    // right after, in the same frame.
    void moveBy(float duration, const Vec2& delta);
    void wait(float duration);
    // Called when the chain is stopped before it ends, as when its node leaves with clean-up.
    void setOnStoppedEarly(std::function<void()> onStoppedEarly) {
        onStoppedEarly_ = std::move(onStoppedEarly);
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return done_; }
    double advance(double dt) override;
    StepChain* clone() const override;

    StepChain();

protected:
    ~StepChain() override;

private:
    enum class Kind { None, Move, Wait };

    void setStep(Kind kind, float duration, const Vec2& delta);
    void startStep();
    // Runs the step for dt more seconds, as a MoveBy or a DelayTime of its length would, and
    // returns the part of dt it did not need once it ends (0 while it runs).
    double advanceStep(double dt);

    Planner planner_;
    std::function<void()> onStoppedEarly_;
    // The step under way, timed as an interval action: never shorter than 0 seconds, over once
    // its elapsed time comes within the interval margin of its length.
    bool stepping_ = false;
    bool stepOver_ = false;
    float stepDuration_ = 0;
    double stepElapsed_ = 0;
    Vec2 stepFrom_;
    Vec2 stepTo_;
    Kind kind_ = Kind::None;
    float duration_ = 0;
    Vec2 delta_;
    // Whether the step set is still to start.
    bool pending_ = false;
    bool done_ = false;
};

}  // namespace engine
