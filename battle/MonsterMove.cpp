/*
 * Plans and ends the walk of one monster; running a step in between is inline in the header.
 * startMove puts the monster on the first path point and plans a step, setStep signs the mover up
 * with its spawner's walks, and from then on a finished step leads back to planStep through
 * goOnAfterStep. Planning may also end the walk: cutWalk then clears stepping_ and monster_
 * together, so code that goes on after planning looks at them again.
 */
#include "battle/MonsterMove.h"

#include <algorithm>

#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "battle/MonsterBase.h"
#include "battle/MonsterManager.h"
#include "battle/MonsterWalks.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kMirrored = 180;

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
    // The normal speed, read before any slow-down of this walk: applySlowDown reckons from it and
    // puts it back at the end.
    monsterMoveSpeed_ = monster_->getMoveSpeed();
    index_ = 0;
    path_ = GameManager::getInstance()->getMovePositionsOfPath(monster_->getPathEntry());
    if (!path_.empty()) {
        monster_->setPosition(path_.front());
    }
    listenerMoveMonster(monster_->getStepSeconds());
    // The planning above can already have ended the walk, for instance on an empty path, and
    // monster_ is null then.
    if (monster_ && stepping_) {
        monster_->handWalkingFramesToWalk();
    }
}

void MonsterMove::doStartMove() {
    if (monster_) {
        listenerMoveMonster(monster_->getStepSeconds());
    }
}

void MonsterMove::listenerMoveMonster(float stepSeconds) {
    planStep(stepSeconds);
}

void MonsterMove::planStep(float stepSeconds) {
    if (!monster_) {
        return;
    }
    // Asked before anything else, so under the ice stops and slow-downs do not run down, and a
    // monster already dead waits too; its walk ends at the first planning after the ice.
    if (GameManager::getInstance()->getIsInUseIce()) {
        setStep(StepKind::Wait, stepSeconds, {});
        return;
    }
    if (monster_->getMonsterHp() < 1 || monster_->getIsDead()) {
        endWalk();
        return;
    }
    setRecordIndex();
    if (hasReachedEnd()) {
        reachEnd();
        return;
    }
    engine::Vec2 position = monster_->getPosition();
    engine::Vec2 target = getNextCellPosition();
    monster_->setIsMoveLeft(target.x < position.x);
    engine::Vec2 step;
    // One axis at a time, x before y, and compared exactly, so path points must lie whole steps
    // apart: with steps of 14 a gap of 28 closes in two, while a gap of 20 would be overshot and
    // never met.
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
    // Comes after the turning, so a stopped monster still faces its target. A stop lasts whole
    // steps: 0.5 seconds with steps of 0.2 leave 0.3, 0.1 and 0, which makes three waits.
    if (monster_->getStopDuration() > 0) {
        monster_->setStopDuration(std::max(monster_->getStopDuration() - stepSeconds, 0.0f));
        setStep(StepKind::Wait, stepSeconds, {});
        return;
    }
    applySlowDown(stepSeconds);
    setStep(StepKind::Move, stepSeconds, step);
}

void MonsterMove::setStep(StepKind kind, float duration, const engine::Vec2& delta) {
    kind_ = kind;
    stepping_ = true;
    stepOver_ = false;
    stepDuration_ = std::max(0.0f, duration);
    stepElapsed_ = 0;
    // The end is fixed now, so that every step of a walk lands on exact multiples of the offset.
    stepFrom_ = monster_->getPosition();
    stepTo_ = stepFrom_ + delta;
    // Joined once for all the steps of a walk: join does not look for duplicates, and a mover
    // listed twice would be stepped twice a frame.
    if (!joined_) {
        joined_ = true;
        MonsterWalks::join(this);
    }
}

void MonsterMove::holdOrEnd() {
    if (!monster_->getParent()) {
        endWalk();
    }
}

void MonsterMove::goOnAfterStep(double given) {
    // The step that ended got all of `given`; what it did not use goes on into the next one.
    double rest = std::max(0.0, stepElapsed_ - stepDuration_);
    for (;;) {
        stepping_ = false;
        // This may let go of monster_, which is why the test below asks stepping_ before it
        // touches the monster.
        planStep(monster_->getStepSeconds());
        // A step that took no time passes nothing on, or a walk of such steps would never end.
        if (!stepping_ || rest <= 0 || rest >= given || !monster_->isRunning()) {
            return;
        }
        given = rest;
        rest = advanceStep(given);
        if (!stepOver_) {
            return;
        }
    }
}

void MonsterMove::cutWalk() {
    stepping_ = false;
    monster_ = nullptr;
}

void MonsterMove::applySlowDown(float stepSeconds) {
    if (!(monster_->getSlowDuration() > 0)) {
        return;
    }
    // Reckoned from the normal speed, so the slowing does not build up from step to step: 0.5 of
    // 45 gives 22, the fraction cut off.
    float fraction = monster_->getSlowSpeedPre();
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
    if (monster_ && isIndexInsidePath() &&
        monster_->getPosition() == path_[static_cast<size_t>(index_)]) {
        // At the start the monster stands on point 0, so the first planning already heads for
        // point 1.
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

// Over once the index has passed the last point, or sooner, when the monster's box covers the end
// point.
bool MonsterMove::hasReachedEnd() const {
    if (!isIndexInsidePath()) {
        return true;
    }
    // A level whose paths name no end point leaves it at (0, 0), which no path point can be.
    const engine::Vec2 end = GameManager::getInstance()->getMonsterPathEndVec();
    return end != engine::Vec2() && monster_->getBoundingBox().containsPoint(end);
}

void MonsterMove::reachEnd() {
    // Keeps the monster alive through the removals below, which may drop the other references to
    // it.
    engine::RefPtr<MonsterBase> monster = monster_;
    GameEvents::send(GameEvents::LifeChange{monster->getCurrMonsterInfo().eatLife});
    GameEvents::send(GameEvents::MonsterPass{});
    // Towers still holding the monster as a target let go of it at their next scan because of this
    // mark.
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
    cutWalk();
    // Nothing is left to walk: the spawner need not keep a mover for every monster it made.
    removeFromParent();
}
