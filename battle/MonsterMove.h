#pragma once

#include <algorithm>
#include <vector>

#include "battle/MonsterBase.h"
#include "engine/action/ActionInterval.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

// Walks one monster along its path in 14-point steps, each a timed move of the monster followed
// by the planning of the next one; its spawner's walks step it once a frame (see MonsterWalks).
// Between steps it applies the ice, stops, slow-downs and the end of a venom effect; at the path's
// end it takes life from the base and removes the monster.
class MonsterMove : public engine::Node {
public:
    static MonsterMove* create();

    void startMove(MonsterBase* monster);
    void listenerMoveMonster(float stepSeconds);
    void doStartMove();
    // Moves on to the next path point when the monster stands on the one it walks towards.
    void setRecordIndex();
    // The point walked towards, or (0, 0) past the end of the path.
    engine::Vec2 getNextCellPosition() const;

    virtual int getMonsterMoveSpeed() const { return monsterMoveSpeed_; }
    virtual void setMonsterMoveSpeed(int speed) { monsterMoveSpeed_ = speed; }

    // Null once the walk has ended.
    MonsterBase* getMonster() const { return monster_.get(); }
    bool isWalking() const { return stepping_; }
    // Runs the walk for dt more seconds while the monster runs: a step that ends plans the next
    // in the same frame, and the rest of the frame goes on into it as into the next link of a
    // chain of "step, then call back" sequences.
    // Inline: every walking monster takes one such step a frame, and most steps go on.
    void advanceWalk(double dt) {
        if (!stepping_) {
            return;
        }
        if (!monster_->isRunning()) {
            holdOrEnd();
            return;
        }
        monster_->playWalkingFrames(dt);
        advanceStep(dt);
        if (stepOver_) {
            goOnAfterStep(dt);
        }
    }
    // Ends the walk where the monster stands.
    void cutWalk();
    // Out of its spawner's walks: the next walk joins them again.
    void leaveWalks() { joined_ = false; }

    MonsterMove();

protected:
    ~MonsterMove() override;

private:
    bool isIndexInsidePath() const;
    bool hasReachedEnd() const;
    enum class StepKind { Move, Wait };

    void planStep(float stepSeconds);
    // Starts the next step from where the monster stands.
    void setStep(StepKind kind, float duration, const engine::Vec2& delta);
    // Runs the step for dt more seconds, as a MoveBy or a DelayTime of its length would, and
    // returns the part of dt it did not need once it ends (0 while it runs).
    double advanceStep(double dt) {
        stepElapsed_ += dt;
        const bool over = stepElapsed_ + engine::ActionInterval::kTimeMargin >= stepDuration_;
        if (kind_ == StepKind::Move) {
            monster_->setPosition(engine::ActionInterval::interpolate(
                stepFrom_, stepTo_, over ? 1.0 : stepElapsed_ / stepDuration_));
        }
        if (!over) {
            return 0;
        }
        stepOver_ = true;
        return std::max(0.0, stepElapsed_ - stepDuration_);
    }
    // The monster is not running: its walk waits while its layer is away, and ends once it has
    // been taken off the map.
    void holdOrEnd();
    // Plans the next step once one is over, and runs it with what is left of the frame's `given`
    // seconds, as the next link of a chain would.
    void goOnAfterStep(double given);
    void applySlowDown(float stepSeconds);
    void endVenom();
    void reachEnd();
    // Lets go of the monster and leaves the parent.
    void endWalk();

    // Held only while walking; let go when the walk ends.
    engine::RefPtr<MonsterBase> monster_;
    std::vector<engine::Vec2> path_;
    int index_ = 0;
    int monsterMoveSpeed_ = 0;
    // The step under way, timed as an interval action: never shorter than 0 seconds, over once
    // its elapsed time comes within the interval margin of its length.
    bool stepping_ = false;
    bool stepOver_ = false;
    bool joined_ = false;
    StepKind kind_ = StepKind::Wait;
    float stepDuration_ = 0;
    double stepElapsed_ = 0;
    engine::Vec2 stepFrom_;
    engine::Vec2 stepTo_;
};
