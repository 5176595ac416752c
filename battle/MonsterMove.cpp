/*
 * Drives a monster with a chain of steps that extends itself. startMove puts the monster on its
 * first path point and plans a step; when that step is over, the chain calls planStep again.
 * planStep adds either one wait or one move, or ends the walk by adding nothing. The ice flag
 * comes from GameManager and is read afresh for each step, while the remaining stop and slow-down
 * times are kept on the monster. endWalk is the common way out and lets go of the monster.
 */
#include "battle/MonsterMove.h"

#include <algorithm>

#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "battle/MonsterBase.h"
#include "battle/MonsterManager.h"
#include "engine/action/StepChain.h"
#include "engine/base/Director.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kMirrored = 180;
constexpr const char* kCutCheckKey = "checkWalkIsCut";

enum MoveDirection { kRight = 0, kLeft = 1, kDown = 2, kUp = 3 };

}  // namespace

MonsterMove::MonsterMove() = default;
MonsterMove::~MonsterMove() = default;

MonsterMove* MonsterMove::create() {
    return engine::createAutoreleased<MonsterMove>();
}

void MonsterMove::startMove(MonsterBase* monster) {
    monster_ = monster;
    if (!monster_) {
        return;
    }
    // Kept as the normal speed, from which slow-downs are worked out and to which the monster
    // returns afterwards.
    monsterMoveSpeed_ = monster_->getMoveSpeed();
    index_ = 0;
    path_ = GameManager::getInstance()->getMovePositionsOfPath(monster_->getPathEntry());
    // With an empty path the monster stays where it is, and planning treats it as having arrived.
    if (!path_.empty()) {
        monster_->setPosition(path_.front());
    }
    listenerMoveMonster(monster_->getStepSeconds());
}

void MonsterMove::checkWalkIsCut() {
    // A monster still in a running scene keeps its mover; only one that has left ends the walk.
    if (monster_ && !monster_->isRunning()) {
        endWalk();
    }
}

void MonsterMove::doStartMove() {
    if (monster_) {
        listenerMoveMonster(monster_->getStepSeconds());
    }
}

void MonsterMove::listenerMoveMonster(float stepSeconds) {
    planStep(stepSeconds, nullptr);
}

void MonsterMove::planStep(float stepSeconds, engine::StepChain* walk) {
    if (!monster_) {
        return;
    }
    // Comes before the timers below, so frozen time does not use up a stop or a slow-down.
    if (GameManager::getInstance()->getIsInUseIce()) {
        walkToContinue(walk).wait(stepSeconds);
        return;
    }
    if (monster_->getMonsterHp() < 1 || monster_->getIsDead()) {
        endWalk();
        return;
    }
    // Must come before the target is read: on arrival it moves the index on, and the step then
    // heads for the following point.
    setRecordIndex();
    if (hasReachedEnd()) {
        reachEnd();
        return;
    }
    engine::Vec2 position = monster_->getPosition();
    engine::Vec2 target = getNextCellPosition();
    monster_->setIsMoveLeft(target.x < position.x);
    engine::Vec2 step;
    // Moves along one axis at a time, x first, so a slanted leg is walked as a corner. On a
    // vertical leg the left flag is false and the picture is not mirrored.
    if (position.x != target.x) {
        bool right = position.x <= target.x;
        step = {right ? MonsterBase::kStepLength : -MonsterBase::kStepLength, 0};
        monster_->setMoveDirection(right ? kRight : kLeft);
    } else {
        bool up = position.y <= target.y;
        step = {0, up ? MonsterBase::kStepLength : -MonsterBase::kStepLength};
        monster_->setMoveDirection(up ? kUp : kDown);
    }
    if (engine::Sprite* picture = monster_->getSprite()) {
        picture->setRotationSkewY(monster_->getIsMoveLeft() ? kMirrored : 0);
    }
    // Counted in whole steps: a stop of 0.5 seconds with steps of 0.2 takes three waits. The early
    // return also keeps a slow-down from running out meanwhile.
    if (monster_->getStopDuration() > 0) {
        monster_->setStopDuration(std::max(monster_->getStopDuration() - stepSeconds, 0.0f));
        walkToContinue(walk).wait(stepSeconds);
        return;
    }
    // This step's duration is already fixed, so a speed changed here can affect later steps only.
    applySlowDown(stepSeconds);
    walkToContinue(walk).moveBy(stepSeconds, step);
}

engine::StepChain& MonsterMove::walkToContinue(engine::StepChain* walk) {
    if (walk) {
        return *walk;
    }
    engine::StepChain* fresh = newWalk();
    monster_->runAction(fresh);
    return *fresh;
}

engine::StepChain* MonsterMove::newWalk() {
    // One action for all the steps: each, once over, plans the next from where the monster
    // stands. The walk holds its mover until it ends.
    engine::RefPtr<MonsterMove> self(this);
    engine::StepChain* walk = engine::StepChain::create([self](engine::StepChain& chain) {
        if (MonsterBase* monster = self->getMonster()) {
            self->planStep(monster->getStepSeconds(), &chain);
        }
    });
    // The walk stops early when the monster leaves the map (a revive clears the layer, a death
    // animation ends), and no step will call back any more: the next callbacks see whether the
    // monster has left.
    walk->setOnStoppedEarly([self] {
        if (self->getMonster()) {
            self->scheduleOnce([raw = self.get()](float) { raw->checkWalkIsCut(); }, 0,
                               kCutCheckKey);
        }
    });
    return walk;
}

void MonsterMove::applySlowDown(float stepSeconds) {
    if (!(monster_->getSlowDuration() > 0)) {
        return;
    }
    float fraction = monster_->getSlowSpeedPre();
    // Works from the normal speed, not the current one, so repeated steps do not slow the monster
    // further. A fraction of 0.5 turns 45 into 22; one outside 0 to 1 leaves the speed alone.
    if (fraction > 0 && fraction < 1) {
        monster_->setMoveSpeed(static_cast<int>(fraction * static_cast<float>(monsterMoveSpeed_)));
    }
    monster_->setSlowDuration(std::max(monster_->getSlowDuration() - stepSeconds, 0.0f));
    if (monster_->getSlowDuration() == 0) {
        monster_->setMoveSpeed(monsterMoveSpeed_);
        endVenom();
    }
}

void MonsterMove::endVenom() {
    if (!monster_->getIsVenom()) {
        return;
    }
    monster_->setIsVenom(false);
    monster_->removeChildByTag(MonsterBase::kVenomEffectTag);
}

void MonsterMove::setRecordIndex() {
    // The match is exact, so path points must lie a whole number of steps apart: from x = 0 to x =
    // 42 takes three steps of 14.
    if (monster_ && isIndexInsidePath() &&
        monster_->getPosition() == path_[static_cast<size_t>(index_)]) {
        ++index_;
        monster_->setPathRecordIndex(static_cast<float>(index_));
    }
}

engine::Vec2 MonsterMove::getNextCellPosition() const {
    return isIndexInsidePath() ? path_[static_cast<size_t>(index_)] : engine::Vec2();
}

bool MonsterMove::isIndexInsidePath() const {
    return index_ >= 0 && static_cast<size_t>(index_) < path_.size();
}

// Touching the end point with the bounding box counts as arrival, even before the last path point
// is reached.
bool MonsterMove::hasReachedEnd() const {
    if (!isIndexInsidePath()) {
        return true;
    }
    // A level whose paths name no end point leaves it at (0, 0), which no path point can be.
    const engine::Vec2 end = GameManager::getInstance()->getMonsterPathEndVec();
    return end != engine::Vec2() && monster_->getBoundingBox().containsPoint(end);
}

void MonsterMove::reachEnd() {
    // Keeps the monster alive to the end of this method, while the registry, its parent and the
    // mover each let go of it.
    engine::RefPtr<MonsterBase> monster = monster_;
    GameEvents::send(GameEvents::LifeChange{monster->getCurrMonsterInfo().eatLife});
    GameEvents::send(GameEvents::MonsterPass{});
    monster->setIsDead(true);
    if (engine::Sprite* picture = monster->getSprite()) {
        picture->stopAllActions();
    }
    MonsterManager::getInstance()->removeMonster(monster.get());
    monster->removeSprite();
    monster->removeFromParent();
    endWalk();
}

void MonsterMove::endWalk() {
    monster_ = nullptr;
    unschedule(kCutCheckKey);
    // Nothing is left to walk: the spawner need not keep a mover for every monster it made.
    removeFromParent();
}
