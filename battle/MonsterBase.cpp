/*
 * Runs a monster from its creation through walking and damage to its removal. Setup binds the
 * picture and starts its walking frames; setMonsterValue then gives it health and a bar. Damage
 * either lowers the health or begins a death, which pays the reward at once but leaves the monster
 * registered until its animation is over. The walking frames are held either as an action the
 * picture runs or, once handed over, by the monster itself. getMoveDistance works out an offset
 * along the path and leaves setting the position to its caller.
 */
#include "battle/MonsterBase.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/FrameNaming.h"
#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "battle/MonsterHP.h"
#include "battle/MonsterManager.h"
#include "battle/TolvaSoundUtil.h"
#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/Sequence.h"
#include "engine/base/Director.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Sprite.h"

namespace {

// Far from the tags the battle gives pictures.
constexpr int kWalkingFramesTag = 0x77a1;

constexpr int kDeathSound = 21;
constexpr int kDeathFrameCount = 3;

// Steps that cannot all land on the path from `from` onwards: beyond them a walk only repeats
// no-ops, so a long prediction costs no more than the path itself.
long stepsToWalkPath(engine::Vec2 from, const std::vector<engine::Vec2>& path, size_t index) {
    // Counts for each point the steps along x, those along y and one for moving on to the next
    // point, as the loop in getMoveDistance spends them.
    long steps = 0;
    for (size_t i = index; i < path.size(); ++i) {
        engine::Vec2 delta = path[i] - from;
        steps += static_cast<long>(std::ceil(std::fabs(delta.x) / MonsterBase::kStepLength)) +
                 static_cast<long>(std::ceil(std::fabs(delta.y) / MonsterBase::kStepLength)) + 1;
        from = path[i];
    }
    return steps;
}

float stepTowards(float from, float to) {
    return from <= to ? from + MonsterBase::kStepLength : from - MonsterBase::kStepLength;
}

}  // namespace

MonsterBase::MonsterBase() = default;
MonsterBase::~MonsterBase() = default;

MonsterBase* MonsterBase::create(const MonsterInfo& info) {
    auto* monster = new MonsterBase();
    if (!monster->initWithObject(info)) {
        // The new object holds one reference; a failed setup gives it up here, while a good one
        // hands it to the autorelease pool.
        monster->release();
        return nullptr;
    }
    monster->autorelease();
    return monster;
}

bool MonsterBase::initWithObject(const MonsterInfo& info) {
    if (!Node::init()) {
        return false;
    }
    // A few parts moving as one: off the screen together, skipped together.
    setCullsSubtree(true);
    isDead_ = false;
    isVenom_ = false;
    isMoveLeft_ = false;
    moveDirection_ = 0;
    pathRecordIndex_ = 0;
    currMonsterInfo_ = info;
    isBoss_ = info.isBoss != 0;
    // The speed, the info and the picture must all be set before doAnimation, which takes its
    // frame delay from the speed and does nothing without a picture.
    setMoveSpeed(info.monsterSpeed);
    bindSprite(engine::Sprite::createWithSpriteFrameName(
        FrameNaming::firstFrameName(info.monsterImage, info.monsterImageNum)));
    doAnimation(getStepSeconds() * kStepsPerFrame);
    return true;
}

void MonsterBase::setMoveSpeed(int speed) {
    // The minimum of 1 keeps getStepSeconds from dividing by zero.
    moveSpeed_ = std::max(speed, 1);
}

float MonsterBase::getStepSeconds() const {
    return kStepLength / static_cast<float>(moveSpeed_);
}

void MonsterBase::bindSprite(engine::Sprite* sprite) {
    // Frames handed to the walk act on the old picture, so they are stopped before it is removed.
    stopWalkingFrames();
    if (sprite_) {
        sprite_->stopAllActions();
        removeChild(sprite_, true);
    }
    sprite_ = sprite;
    if (sprite_) {
        addChild(sprite_);
        setContentSize(sprite_->getContentSize());
    }
}

void MonsterBase::doAnimation(float delayPerFrame) {
    if (!sprite_ || currMonsterInfo_.monsterImageNum < 1) {
        return;
    }
    stopWalkingFrames();
    walkingFramesAction_ = engine::FrameAnimation::animate(
        FrameNaming::animationFrameNames(currMonsterInfo_.monsterImage,
                                         currMonsterInfo_.monsterImageNum),
        delayPerFrame, engine::Animation::kLoopForever);
    walkingFramesAction_->setTag(kWalkingFramesTag);
    walkingFramesBegan_ = engine::Director::getInstance().getTotalFrames();
    sprite_->runAction(walkingFramesAction_.get());
}

bool MonsterBase::handWalkingFramesToWalk() {
    // Begun this frame, they have not played: started again on the picture, they stand as they
    // were, and the walk goes on with them exactly where their action would have.
    if (!sprite_ || !walkingFramesAction_ ||
        walkingFramesBegan_ != engine::Director::getInstance().getTotalFrames() ||
        sprite_->getActionByTag(kWalkingFramesTag) != walkingFramesAction_.get()) {
        return false;
    }
    // The reference kept here holds the action alive when stopAction makes the picture let go of
    // it.
    walkingFrames_ = std::move(walkingFramesAction_);
    sprite_->stopAction(walkingFrames_.get());
    walkingFrames_->startWithTarget(sprite_);
    return true;
}

void MonsterBase::stopWalkingFrames() {
    // This only lets go of an action the picture runs itself; bindSprite and doDeadAction also
    // call stopAllActions to end it.
    walkingFramesAction_ = nullptr;
    if (engine::RefPtr<engine::Animate> frames = std::move(walkingFrames_)) {
        frames->stop();
    }
}

void MonsterBase::cleanup() {
    // As the picture's actions stop with it.
    stopWalkingFrames();
    engine::Node::cleanup();
}

void MonsterBase::setMonsterValue(int hp, int rewardMoney) {
    monsterHpMax_ = hp;
    monsterHp_ = hp;
    dieRewardMoney_ = rewardMoney;
    createHealthBar();
}

void MonsterBase::createHealthBar() {
    // Giving new values replaces the bar, as its maximum is fixed when it is created.
    if (monsterHP_) {
        removeChild(monsterHP_, true);
    }
    monsterHP_ = MonsterHP::create(monsterHpMax_);
    if (!monsterHP_) {
        return;
    }
    // Stays hidden until the first hit the monster survives.
    monsterHP_->setVisible(false);
    monsterHP_->setMonsterHPProgress(0);
    float barHeight = monsterHP_->getContentSize().height;
    // Rests the bar on the picture's top edge, so the content size must already be set by
    // bindSprite.
    monsterHP_->setPosition(0, getContentSize().height / 2 + barHeight / 2);
    addChild(monsterHP_);
}

void MonsterBase::doBeHurt(const BeHurtInfo& info) {
    if (isDead_) {
        return;
    }
    // The longer slow wins and brings its own strength: with 2 left, a new one lasting 1 is
    // ignored however strong it is.
    if (slowDuration_ < info.slowDuration) {
        slowSpeedPre_ = info.slowSpeedPre;
        slowDuration_ = info.slowDuration;
    }
    if (stopDuration_ < info.stopDuration) {
        stopDuration_ = info.stopDuration;
    }
    // Only health actually taken is credited: a hit of 50 on 30 left counts 30. This has to come
    // before monsterHp_ is lowered.
    GameManager::getInstance()->getDamageTally().add(info.source,
                                                     std::min(info.hurtHp, monsterHp_));
    int hpLeft = monsterHp_ - info.hurtHp;
    // A fatal hit leaves monsterHp_ as it was; isDead_ is what marks the death.
    if (hpLeft < 1) {
        doDeadAction();
        return;
    }
    monsterHp_ = hpLeft;
    if (monsterHP_) {
        monsterHP_->setMonsterHPProgress(hpLeft);
        monsterHP_->setVisible(true);
    }
}

void MonsterBase::doDeadAction() {
    // One death, one reward: whatever calls again finds the monster already gone.
    if (isDead_) {
        return;
    }
    TolvaSoundUtil::playSound(kDeathSound);
    // Set before the event goes out, so a handler that hurts this monster again changes nothing.
    isDead_ = true;
    stopWalkingFrames();
    if (sprite_) {
        sprite_->stopAllActions();
    }
    // The event carries the middle of the picture's top edge, measured while the picture is still
    // there.
    GameEvents::send(GameEvents::MonsterDead{
        engine::Vec2(getPositionX(), getPositionY() + getBoundingBox().size.height / 2),
        dieRewardMoney_});
    if (monsterHP_) {
        removeChild(monsterHP_, true);
        monsterHP_ = nullptr;
    }
    doDeathAnimation();
}

void MonsterBase::doDeathAnimation() {
    // Without a picture there is nothing to play, so the monster is removed at once.
    if (!sprite_) {
        finishDeath();
        return;
    }
    auto* animate = engine::FrameAnimation::animate(
        FrameNaming::animationFrameNames("home_monsterdead", kDeathFrameCount), kDeathFrameDelay);
    sprite_->runAction(
        engine::Sequence::create(animate, engine::CallFunc::create([this] { finishDeath(); })));
}

void MonsterBase::finishDeath() {
    // Leaving the manager and the parent may drop the last references while this method is still
    // running.
    engine::RefPtr<MonsterBase> keepAlive(this);
    MonsterManager::getInstance()->removeMonster(this);
    // Also clears sprite_, which removeAllChildren alone would leave set.
    removeSprite();
    removeAllChildren();
    removeFromParent();
}

void MonsterBase::removeSprite() {
    stopWalkingFrames();
    if (sprite_) {
        removeChild(sprite_, true);
        sprite_ = nullptr;
    }
}

engine::Rect MonsterBase::getBoundingBox() const {
    // The box is centred on the position and uses the picture's scale: 80 by 60 at scale 0.5 gives
    // 40 by 30. Without a picture it is empty.
    engine::Size size;
    if (sprite_) {
        size = engine::Size(sprite_->getContentSize().width * sprite_->getScaleX(),
                            sprite_->getContentSize().height * sprite_->getScaleY());
    }
    return engine::Rect(getPositionX() - size.width / 2, getPositionY() - size.height / 2,
                        size.width, size.height);
}

engine::Vec2 MonsterBase::getMoveDistance(float seconds) {
    GameManager* game = GameManager::getInstance();
    if (game->getIsInUseIce() || stopDuration_ > 0 || !std::isfinite(seconds)) {
        return {};
    }
    // Only whole steps count: 0.25 seconds at 0.1 a step gives two.
    double wholeSteps = std::floor(static_cast<double>(seconds) / getStepSeconds());
    if (!(wholeSteps >= 1)) {
        return {};
    }
    const std::vector<engine::Vec2>& path = game->getMovePositionsOfPath(pathEntry_);
    if (path.empty()) {
        return {};
    }
    engine::Vec2 start = getPosition();
    engine::Vec2 walker = start;
    float index = pathRecordIndex_;
    if (index < 0) {
        return {};
    }
    // The minimum is taken in double, because a huge number of steps might not fit a long.
    long steps = static_cast<long>(
        std::min(wholeSteps,
                 static_cast<double>(stepsToWalkPath(walker, path, static_cast<size_t>(index)))));
    for (long step = 0; step < steps && index < static_cast<float>(path.size()); ++step) {
        engine::Vec2 target = path[static_cast<size_t>(index)];
        // Each step moves along one axis, x before y, and arriving takes a step of its own without
        // movement. A point two steps right and one up therefore uses four.
        if (walker.x != target.x) {
            walker.x = stepTowards(walker.x, target.x);
        } else if (walker.y != target.y) {
            walker.y = stepTowards(walker.y, target.y);
        } else {
            index += 1;
            pathRecordIndex_ = index;
        }
    }
    return walker - start;
}
