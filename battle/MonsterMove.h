#pragma once

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

class MonsterBase;

namespace engine {
class StepChain;
}

// Walks one monster along its path in 14-point steps, each a timed move on the monster followed
// by the planning of the next one, all in one action on the monster. Between steps it applies the
// ice, stops, slow-downs and the end of a venom effect; at the path's end it takes life from the
// base and removes the monster.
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

    MonsterMove();

protected:
    ~MonsterMove() override;

private:
    bool isIndexInsidePath() const;
    bool hasReachedEnd() const;
    // Plans the next step of `walk`, or starts a new walk when it is null.
    void planStep(float stepSeconds, engine::StepChain* walk);
    // `walk`, or a new walk on the monster when it is null.
    engine::StepChain& walkToContinue(engine::StepChain* walk);
    engine::StepChain* newWalk();
    void applySlowDown(float stepSeconds);
    void endVenom();
    void reachEnd();
    void checkWalkIsCut();
    // Lets go of the monster and leaves the parent.
    void endWalk();

    // Held only while walking; let go when the walk ends.
    engine::RefPtr<MonsterBase> monster_;
    std::vector<engine::Vec2> path_;
    int index_ = 0;
    int monsterMoveSpeed_ = 0;
};
