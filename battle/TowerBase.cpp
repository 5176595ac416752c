/*
 * Runs a tower on two timers: a scan that keeps its targets and its upgrade marker up to date, and
 * a fire tick that shoots at what the scan chose. A tower holds one target, or two when its
 * bullets are double, and both timers share these. A shot makes a new bullet, except for thunder
 * towers, which keep one beam per target and show or hide it. An upgrade swaps the tower's data
 * and picture and restarts only the fire timer; stopFireAction ends both timers and removes the
 * beams.
 */
#include "battle/TowerBase.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/BulletBase.h"
#include "battle/BulletBuilder.h"
#include "battle/FrameNaming.h"
#include "battle/GameManager.h"
#include "battle/MonsterBase.h"
#include "battle/MonsterManager.h"
#include "battle/TolvaSoundUtil.h"
#include "battle/TowerKind.h"
#include "battle/TowerManager.h"
#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/action/CallFunc.h"
#include "engine/action/ScaleTo.h"
#include "engine/scene/Sprite.h"

namespace {

// Each timer has its own key, so an upgrade can restart the firing without disturbing the scan.
constexpr const char* kScanKey = "checkAtkTargetMonster";
constexpr const char* kFireKey = "doFire";
constexpr float kUpMarkerFrameDelay = 0.5f;
constexpr float kFireFrameDelay = 0.15f;
constexpr int kGrowActionTag = 1;

// Walked in place: choosing a target only takes and drops references to listed monsters and
// hides beams, so the registry cannot change under the walk, and it holds every monster in it.
const std::vector<engine::RefPtr<MonsterBase>>& listedMonsters() {
    return MonsterManager::getInstance()->getMonsterVec();
}

}  // namespace

TowerBase::TowerBase() = default;
TowerBase::~TowerBase() = default;

TowerBase* TowerBase::create(const TowerInfo& info) {
    auto* tower = new TowerBase();
    if (!tower->initWithObject(info)) {
        tower->release();
        return nullptr;
    }
    tower->autorelease();
    return tower;
}

bool TowerBase::initWithObject(const TowerInfo& info) {
    if (!Node::init()) {
        return false;
    }
    // A few parts moving as one: off the screen together, skipped together.
    setCullsSubtree(true);
    isHaveAtkTarget_ = false;
    isHaveAtkTarget2_ = false;
    bulletIsDouble_ = info.bulletIsdouble == 1;
    currTowerInfo_ = info;
    bindSprite(engine::Sprite::createWithSpriteFrameName(
        FrameNaming::firstFrameName(info.towerImage, info.towerImageNum)));
    // Has to follow bindSprite, which sets the content size that the marker is placed by.
    createUpSprite();
    schedule([this](float dt) { checkAtkTargetMonster(dt); }, kScanInterval, kScanKey);
    scheduleFire();
    return true;
}

// Replaces the picture and takes over its size as the tower's own, which the marker, the drawn
// scale and the bounding box are reckoned from. With null the old picture goes but its size stays.
void TowerBase::bindSprite(engine::Sprite* sprite) {
    if (sprite_) {
        sprite_->stopAllActions();
        removeChild(sprite_, true);
    }
    sprite_ = sprite;
    if (sprite_) {
        addChild(sprite_, 0);
        setContentSize(sprite_->getContentSize());
    }
}

void TowerBase::createUpSprite() {
    auto* marker = engine::Sprite::createWithSpriteFrameName("home_tower_up_1.png");
    marker->setVisible(false);
    const float towerHeight = getContentSize().height;
    const float markerHeight = marker->getContentSize().height;
    // Puts the marker's top edge level with the picture's: heights of 80 and 20 give 40 - 10 = 30
    // above the centre.
    marker->setPosition(0, towerHeight * 0.5f - markerHeight * 0.5f);
    addChild(marker, 1);
    upSprite_ = marker;
    upSprite_->runAction(TowerManager::getInstance()->getAnimations().animate(
        "home_tower_up", 2, kUpMarkerFrameDelay, engine::Animation::kLoopForever));
}

bool TowerBase::isThunder() const {
    return currTowerInfo_.towerType == TowerKind::kThunder;
}

bool TowerBase::isVenom() const {
    return currTowerInfo_.towerType == TowerKind::kVenom;
}

// The tower data holds milliseconds, the scheduler takes seconds: 800 becomes 0.8.
float TowerBase::fireInterval() const {
    return static_cast<float>(currTowerInfo_.fireSpaceTimer) / 1000.0f;
}

void TowerBase::scheduleFire() {
    schedule([this](float dt) { doFire(dt); }, fireInterval(), kFireKey);
}

void TowerBase::checkAtkTargetMonster(float /*dt*/) {
    // Before selection too: a double-bullet tower that only holds one target would otherwise
    // keep it, and its beam, after it died, whenever nothing else is in range.
    dropDeadTargets();
    // A double-bullet tower with one free place chooses both targets again, so its first target
    // may change to a monster that comes earlier in the list.
    if (!target_ || (bulletIsDouble_ && !target2_)) {
        if (isVenom()) {
            chooseVenomAtkTargetMonster();
        } else {
            chooseAtkTargetMonster();
        }
    }
    // Runs after the choosing, so a target that has walked out of range leaves its place empty
    // until the next scan.
    checkTargetIsOutOfRange();
    if (isVenom()) {
        checkVenomTargetIsInAtk();
    }
    checkIsCanUpdate();
}

void TowerBase::dropDeadTargets() {
    if (target_ && target_->getIsDead()) {
        missAtkTargetMonster();
    }
    if (target2_ && target2_->getIsDead()) {
        missAtkTargetMonster2();
    }
}

// Takes monsters in list order, which is the order they were spawned: the earliest ones in range
// win, not the nearest.
void TowerBase::chooseAtkTargetMonster() {
    bool haveFirst = false;
    for (const auto& monster : listedMonsters()) {
        if (isTargetable(monster.get()) && takeTarget(monster.get(), haveFirst)) {
            return;
        }
    }
}

void TowerBase::chooseVenomAtkTargetMonster() {
    MonsterBase* firstSlowed = nullptr;
    MonsterBase* slowedAfterFirst = nullptr;
    bool haveFirst = false;
    for (const auto& monster : listedMonsters()) {
        if (!isTargetable(monster.get())) {
            continue;
        }
        // Slowed monsters are passed over in this walk and only noted, so venom goes first to
        // those it has not slowed yet.
        if (monster->getSlowDuration() > 0) {
            if (!firstSlowed) {
                firstSlowed = monster.get();
            }
            if (haveFirst && !slowedAfterFirst) {
                slowedAfterFirst = monster.get();
            }
            continue;
        }
        if (takeTarget(monster.get(), haveFirst)) {
            return;
        }
    }
    if (haveFirst) {
        if (slowedAfterFirst) {
            setAtkTargetMonster2(slowedAfterFirst);
        }
    } else if (firstSlowed) {
        setAtkTargetMonster(firstSlowed);
    }
}

void TowerBase::checkTargetIsOutOfRange() {
    if (target_ && !isInAtkTargetRange(target_->getPosition())) {
        missAtkTargetMonster();
    }
    if (target2_ && !isInAtkTargetRange(target2_->getPosition())) {
        missAtkTargetMonster2();
    }
}

// Lets go of a target once it is slowed, so that the next scan can turn the venom on another
// monster.
void TowerBase::checkVenomTargetIsInAtk() {
    if (target_ && isInAtkTargetRange(target_->getPosition()) && target_->getSlowDuration() > 0) {
        missAtkTargetMonster();
    }
    if (target2_ && isInAtkTargetRange(target2_->getPosition()) &&
        target2_->getSlowDuration() > 0) {
        missAtkTargetMonster2();
    }
}

bool TowerBase::isTargetable(MonsterBase* monster) const {
    // The range first: a scan passes over many monsters, and most are far away.
    return isInAtkTargetRange(monster->getPosition()) && !monster->getIsDead() &&
           isCanAttack(monster);
}

// Returns true once the tower has all it can hold, which ends the caller's walk. haveFirst belongs
// to the running scan and not to target_: a first target held from before is simply overwritten.
bool TowerBase::takeTarget(MonsterBase* monster, bool& haveFirst) {
    if (haveFirst) {
        setAtkTargetMonster2(monster);
        return true;
    }
    setAtkTargetMonster(monster);
    haveFirst = true;
    return !bulletIsDouble_;
}

bool TowerBase::isCanAttack(MonsterBase* monster) const {
    return monster && TowerKind::mayAttack(currTowerInfo_.towerType, monster->getCurrMonsterInfo());
}

void TowerBase::setAtkTargetMonster(MonsterBase* monster) {
    // A second target moving up is held once, so a lone monster takes one bullet a tick.
    if (target2_ && target2_ == monster) {
        missAtkTargetMonster2();
    }
    target_ = monster;
    isHaveAtkTarget_ = true;
}

void TowerBase::setAtkTargetMonster2(MonsterBase* monster) {
    target2_ = monster;
    isHaveAtkTarget2_ = true;
}

void TowerBase::missAtkTargetMonster() {
    // The beam is only hidden, not removed; fireBeam shows it again for the next target.
    if (isThunder()) {
        hideBeam(thunderBullet_.get());
    }
    isHaveAtkTarget_ = false;
    target_ = nullptr;
}

void TowerBase::missAtkTargetMonster2() {
    if (isThunder()) {
        hideBeam(thunderBullet2_.get());
    }
    isHaveAtkTarget2_ = false;
    target2_ = nullptr;
}

// Lets go of the references alone and leaves the timers as they are, so a later scan can choose
// afresh.
void TowerBase::clearTarget() {
    isHaveAtkTarget_ = false;
    isHaveAtkTarget2_ = false;
    target_ = nullptr;
    target2_ = nullptr;
    thunderBullet_ = nullptr;
    thunderBullet2_ = nullptr;
}

void TowerBase::hideBeam(BulletBase* beam) {
    if (beam) {
        beam->setVisible(false);
    }
}

void TowerBase::checkIsCanUpdate() {
    if (!upSprite_) {
        return;
    }
    const int grade = currTowerInfo_.towerGrade;
    auto* game = GameManager::getInstance();
    // At the top grade, or the highest this level allows, there is nothing left to offer, whatever
    // the money.
    if (grade >= TowerInfo::kTopGrade || grade >= game->getCurrLevelTowerGradeMax()) {
        upSprite_->setVisible(false);
        // Checked on every scan: asking the action manager only when there is something to stop
        // keeps maxed towers cheap.
        if (upSprite_->getNumberOfRunningActions() > 0) {
            upSprite_->stopAllActions();
        }
        return;
    }
    // The exact price is enough: with a cost of 100 the marker shows at 100 and is hidden at 99.
    upSprite_->setVisible(game->getCurrLevelMoney() >= currTowerInfo_.updateSpend);
}

void TowerBase::doFire(float dt) {
    if (!target_ || target_->getIsDead() || !isHaveAtkTarget_) {
        return;
    }
    // The shot is queued as an action and not fired here, so the target may be gone by the time it
    // runs; shoot therefore tests target_ again.
    runAction(engine::CallFunc::create([this, dt] { shoot(dt); }));
}

void TowerBase::shoot(float dt) {
    if (!target_) {
        return;
    }
    const int sound = TowerKind::fireSoundId(currTowerInfo_.towerType);
    // An id of 0 or less stands for a tower that fires without a sound.
    if (sound > 0) {
        TolvaSoundUtil::playSound(sound);
    }
    doAnimation(kFireFrameDelay);
    // Held in a local for the length of the shot, because a hit may lead to target_ being cleared
    // while the bullet code still uses the monster.
    const engine::RefPtr<MonsterBase> first = target_;
    fireAt(first.get(), thunderBullet_, dt);
    // Read only after the first shot, so a second target lost through that shot is not fired at.
    const engine::RefPtr<MonsterBase> second = target2_;
    if (bulletIsDouble_ && second) {
        fireAt(second.get(), thunderBullet2_, dt);
    }
}

// The beam is passed by reference so that fireBeam can store a new one in the member it came from;
// other towers leave it untouched.
void TowerBase::fireAt(MonsterBase* target, engine::RefPtr<BulletBase>& beam, float dt) {
    if (isThunder()) {
        fireBeam(target, beam, dt);
    } else {
        BulletBuilder::createBullet(this, target);
    }
}

void TowerBase::fireBeam(MonsterBase* target, engine::RefPtr<BulletBase>& beam, float dt) {
    if (beam && !beam->getIsDead()) {
        beam->setVisible(true);
        beam->setPosition(std::floor(getPositionX()),
                          std::floor(getPositionY() + BulletBase::kBeamRaise));
        // Handed over at each shot, since both the target and, after an upgrade, the tower's data
        // may have changed since the beam was made.
        beam->updateBulletInfo(currTowerInfo_, target);
    } else {
        beam = BulletBuilder::createBullet(this, target);
    }
    if (beam) {
        beam->doThunderFire(dt);
    }
}

void TowerBase::stopFireAction() {
    unschedule(kFireKey);
    unschedule(kScanKey);
    // Walks over the addresses of the two members, so that setting null clears the members and not
    // copies of them.
    for (auto* beam : {&thunderBullet_, &thunderBullet2_}) {
        if (*beam) {
            (*beam)->setVisible(false);
            (*beam)->removeBulletBase();
            *beam = nullptr;
        }
    }
}

// Targets and beams are kept, so the tower goes on with the same monsters.
void TowerBase::upgrade(const TowerInfo& next) {
    bulletIsDouble_ = next.bulletIsdouble == 1;
    currTowerInfo_ = next;
    bindSprite(engine::Sprite::createWithSpriteFrameName(
        FrameNaming::firstFrameName(next.towerImage, next.towerImageNum)));
    // The interval is read only when the timer is set up, so without a restart the tower would
    // keep firing at its old pace.
    unschedule(kFireKey);
    scheduleFire();
}

void TowerBase::doAnimation(float delayPerFrame) {
    if (!sprite_) {
        return;
    }
    // Plays once through: 4 frames at 0.15 seconds take 0.6 seconds.
    sprite_->runAction(TowerManager::getInstance()->getAnimations().animate(
        currTowerInfo_.towerImage, currTowerInfo_.towerImageNum, delayPerFrame, 1));
}

void TowerBase::growToDrawnSize(float fromFactor, float seconds) {
    // A grow still running would end at a scale taken mid-way, shrinking the tower for good.
    stopActionByTag(kGrowActionTag);
    const float width = getContentSize().width;
    // Without a width there is no scale to reckon, and dividing by it would give none; the tower
    // keeps the scale it has.
    if (!(width > 0)) {
        return;
    }
    // Pictures of different widths all end up kDrawnWidth wide. One twice that wide gets a scale
    // of 0.5, and with a fromFactor of 0.5 it starts at 0.25.
    const float drawnScale = kDrawnWidth / width;
    setScale(drawnScale * fromFactor);
    engine::Action* grow = engine::ScaleTo::create(seconds, drawnScale);
    grow->setTag(kGrowActionTag);
    runAction(grow);
}

// Centred on the position, then lowered by kSpotRaise. With a position of (100, 200), a size of 80
// by 60 and a scale of 0.5, the box is 40 by 30 and starts at x 80 and y 185 - kSpotRaise. It
// follows the current scale, so it grows along with the tower.
engine::Rect TowerBase::getBoundingBox() const {
    const engine::Vec2& position = getPosition();
    const engine::Size size = getContentSize();
    const float scale = getScale();
    const float width = scale * size.width;
    const float height = scale * size.height;
    return {position.x - width * 0.5f, position.y - height * 0.5f - kSpotRaise, width, height};
}
