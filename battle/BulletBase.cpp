/*
 * Carries one tower shot from launch to impact. create copies the tower's values, works out the
 * hit and binds the sprite; once the bullet has a position, doMove flies it to where the target
 * should be, and the flight's last action calls land, which hits a living target and removes the
 * bullet. Thunder takes another path: doMove only starts its animation, while doThunderFire
 * stretches the beam and deals the damage. Hit pictures become children of the monster, so they do
 * not go away with the bullet.
 */
#include "battle/BulletBase.h"

#include <cmath>
#include <numbers>

#include "battle/BulletManager.h"
#include "battle/FrameNaming.h"
#include "battle/MonsterBase.h"
#include "battle/TowerKind.h"
#include "battle/TowerManager.h"
#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/action/CallFunc.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RotateTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/scene/Sprite.h"
#include "util/TolvaCommentUtil.h"

namespace {

constexpr float kFlightFrameDelay = 0.2f;
constexpr float kLobHeightPerDistance = 0.6f;
constexpr float kLobAngle = 90.0f;
constexpr float kArrowTurn = 180.0f;
constexpr float kBeamTurn = 270.0f;
constexpr float kHitScale = 1.6666666f;
constexpr float kBulletHitDelay = 0.1f;
constexpr float kVenomHitDelay = 0.3f;

LevelAnimations& levelAnimations() {
    return TowerManager::getInstance()->getAnimations();
}

}  // namespace

BulletBase::BulletBase() = default;
BulletBase::~BulletBase() = default;

BulletBase* BulletBase::create(const TowerInfo& info, MonsterBase* target) {
    auto* bullet = new BulletBase();
    if (!bullet->initWithObject(info, target)) {
        bullet->release();
        return nullptr;
    }
    bullet->autorelease();
    return bullet;
}

bool BulletBase::initWithObject(const TowerInfo& info, MonsterBase* target) {
    if (!Node::init()) {
        return false;
    }
    // A few parts moving as one: off the screen together, skipped together.
    setCullsSubtree(true);
    beforeMovePos_ = {};
    currTowerInfo_ = info;
    setBeHurtInfoValue();
    target_ = target;
    bindSprite(engine::Sprite::createWithSpriteFrameName(
        FrameNaming::firstFrameName(info.bulletImage, info.bulletImageNum)));
    return true;
}

// The timer is in milliseconds and the slowing in percent: 1500 and 40 give 1.5 seconds at a
// fraction of 0.4. Without a duration the fraction is zero, which by BeHurtInfo's rule slows
// nothing.
void BulletBase::setBeHurtInfoValue() {
    const float slowDuration = static_cast<float>(currTowerInfo_.delaySpeedTimer) / 1000.0f;
    currBeHurtInfo_.hurtHp = currTowerInfo_.attackValue;
    currBeHurtInfo_.slowDuration = slowDuration;
    currBeHurtInfo_.slowSpeedPre =
        slowDuration > 0 ? static_cast<float>(currTowerInfo_.delaySpeedPer) / 100.0f : 0.0f;
    currBeHurtInfo_.stopDuration = 0;
    currBeHurtInfo_.source = currTowerInfo_.towerType;
}

// The sprite stays the one already bound, while the next doAnimation takes its frames from the new
// info.
void BulletBase::updateBulletInfo(const TowerInfo& info, MonsterBase* target) {
    currTowerInfo_ = info;
    setBeHurtInfoValue();
    target_ = target;
}

// A null sprite just removes the old one; the content size then keeps its last value.
void BulletBase::bindSprite(engine::Sprite* sprite) {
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

void BulletBase::doAnimation(float delayPerFrame, int loops) {
    if (!sprite_) {
        return;
    }
    sprite_->runAction(levelAnimations().animate(
        currTowerInfo_.bulletImage, currTowerInfo_.bulletImageNum, delayPerFrame, loops));
}

float BulletBase::flightTime(float distance) const {
    // Without a speed the bullet lands in the next frame.
    if (currTowerInfo_.bulletSpeed <= 0) {
        return 0;
    }
    return distance / static_cast<float>(currTowerInfo_.bulletSpeed);
}

void BulletBase::doMove() {
    // A target that is gone by launch costs the shot: the bullet is removed without a hit.
    if (!target_ || target_->getIsDead()) {
        removeBulletBase();
        return;
    }
    doAnimation(kFlightFrameDelay, 1);
    const engine::Vec2 from = getPosition();
    const engine::Vec2 monster = target_->getPosition();
    const float seconds = flightTime(from.distance(monster));
    // Leads the target: the flight time to its present place gives how far it will have moved. At
    // 200 points and a speed of 400 that is its movement over 0.5 seconds.
    const engine::Vec2 aim = monster + target_->getMoveDistance(seconds);
    const engine::Vec2 delta = aim - from;
    switch (currTowerInfo_.towerType) {
        case TowerKind::kThunder:
            return;
        case TowerKind::kArrow:
            // Only the horizontal gap decides, so a steep shot flies straight however long it is.
            // Both arrow flights keep the first time estimate, even when the aim point lies
            // farther off than the monster did.
            if (std::fabs(from.x - aim.x) < kLobDistance) {
                setRotation(TolvaCommentUtil::getRotation(kArrowTurn, from, aim));
                flyStraight(delta, seconds);
            } else {
                flyLob(from, aim, seconds);
            }
            return;
        default:
            // These fly to the aim point in the time it takes at their speed.
            flyStraight(delta, flightTime(delta.length()));
            return;
    }
}

void BulletBase::flyStraight(const engine::Vec2& delta, float seconds) {
    runAction(engine::Sequence::create(engine::MoveBy::create(seconds, delta),
                                       engine::CallFunc::create([this] { land(); })));
}

void BulletBase::flyLob(const engine::Vec2& from, const engine::Vec2& to, float seconds) {
    // The height grows with the distance: 300 points give 180. The arrow starts out along the line
    // to the first control point and turns during the flight to the line from the second one to
    // the end.
    const float height = from.distance(to) * kLobHeightPerDistance;
    const engine::Vec2 control1 = TolvaCommentUtil::getParabolaPoint1(from, to, height, kLobAngle);
    const engine::Vec2 control2 = TolvaCommentUtil::getParabolaPoint2(from, to, height, kLobAngle);
    setRotation(TolvaCommentUtil::getRotation(kArrowTurn, from, control1));
    auto* flight = engine::Spawn::create(
        TolvaCommentUtil::createParabola(seconds, from, to, height, kLobAngle),
        engine::RotateTo::create(seconds, TolvaCommentUtil::getRotation(kArrowTurn, control2, to)));
    runAction(engine::Sequence::create(flight, engine::CallFunc::create([this] { land(); })));
}

void BulletBase::land() {
    const engine::RefPtr<BulletBase> self(this);
    if (target_ && !target_->getIsDead()) {
        // The lead is only an estimate, so the bullet snaps to the monster: a living target is hit
        // wherever it went.
        setPosition(target_->getPosition());
        if (currTowerInfo_.towerType == TowerKind::kVenom) {
            target_->setIsVenom(true);
            doVenomHitAnimation(kVenomHitDelay, engine::Animation::kLoopForever);
        } else {
            doBulletHitAnimation(kBulletHitDelay, 1);
        }
        target_->doBeHurt(currBeHurtInfo_);
    }
    removeBulletBase();
}

// The position on entry is taken as the beam's starting end and is then shifted by half the beam's
// length, so it has to be put back before another call.
void BulletBase::doThunderFire(float elapsed) {
    if (!target_ || target_->getIsDead()) {
        setVisible(false);
        return;
    }
    setVisible(true);
    const engine::Vec2 monster = target_->getPosition();
    const float distance = getPosition().distance(monster);
    const float height = getContentSize().height;
    double half = static_cast<double>(distance) * 0.5;
    // A picture 100 high over a distance of 250 is stretched 2.5 times, and half becomes 125. The
    // content size does not include the scale, so repeated calls do not compound the stretch.
    if (height > 0) {
        const float stretch = distance / height;
        setScaleY(stretch);
        half = static_cast<double>(stretch) * static_cast<double>(height) * 0.5;
    }
    setRotation(TolvaCommentUtil::getRotation(kBeamTurn, getPosition(), monster));
    const double radians = static_cast<double>(getRotation()) * std::numbers::pi / 180.0;
    const engine::Vec2 offset(static_cast<float>(std::sin(radians) * half),
                              static_cast<float>(std::cos(radians) * half));
    setBeforeMovePos(offset);
    setPosition(getPosition() - offset);
    doAnimation(elapsed / 3, 1);
    doThunderHitAnimation(elapsed * 0.5f, 1);
    if (target_ && !target_->getIsDead()) {
        target_->doBeHurt(currBeHurtInfo_);
    }
}

void BulletBase::placeOnTarget(engine::Node* picture) const {
    picture->setScale(kHitScale);
    const float offset = target_->getCurrMonsterInfo().bulletOffsety;
    // The offset is a share of the monster's height: 0.5 with a height of 80 puts the picture 40
    // up. Values outside 0 to 1 fall back to the monster's origin.
    if (offset > 0 && offset <= 1) {
        picture->setPosition(0, offset * target_->getContentSize().height);
    } else {
        picture->setPosition(0, 0);
    }
}

// The loops must be finite, since the picture is removed only once the animation ahead of the
// callback has ended.
void BulletBase::playHitOnce(float delayPerFrame, int loops) {
    if (!target_) {
        return;
    }
    auto* hit = engine::Sprite::create();
    placeOnTarget(hit);
    target_->addChild(hit);
    hit->runAction(engine::Sequence::create(
        levelAnimations().animate(currTowerInfo_.bulletHitimage, currTowerInfo_.bulletHitimageNum,
                                  delayPerFrame, loops),
        engine::CallFunc::create([hit] { hit->removeFromParentAndCleanup(true); })));
}

void BulletBase::doBulletHitAnimation(float delayPerFrame, int loops) {
    playHitOnce(delayPerFrame, loops);
}

void BulletBase::doThunderHitAnimation(float delayPerFrame, int loops) {
    playHitOnce(delayPerFrame, loops);
}

void BulletBase::doVenomHitAnimation(float delayPerFrame, int loops) {
    if (!target_) {
        return;
    }
    // A later venom hit finds the monster's cloud by its tag and restarts the animation on it, so
    // clouds do not pile up.
    auto* cloud = dynamic_cast<engine::Sprite*>(target_->getChildByTag(kVenomCloudTag));
    if (!cloud) {
        cloud = engine::Sprite::create();
        cloud->setTag(kVenomCloudTag);
        placeOnTarget(cloud);
        target_->addChild(cloud);
    }
    cloud->stopAllActions();
    // An endless animation without frames would never let its frame end.
    if (currTowerInfo_.bulletHitimageNum >= 1) {
        cloud->runAction(levelAnimations().animate(
            currTowerInfo_.bulletHitimage, currTowerInfo_.bulletHitimageNum, delayPerFrame, loops));
    }
}

void BulletBase::removeBulletBase() {
    // The registry may hold the last reference, and this may run inside one of our own actions.
    const engine::RefPtr<BulletBase> self(this);
    if (sprite_) {
        sprite_->setVisible(false);
        removeChild(sprite_, true);
        sprite_ = nullptr;
    }
    // Set before the node is detached and unlisted, so that whoever still holds the bullet sees it
    // as dead.
    isDead_ = true;
    stopAllActions();
    removeFromParentAndCleanup(true);
    target_ = nullptr;
    BulletManager::getInstance()->removeBullet(this);
}

engine::Rect BulletBase::getBoundingBox() const {
    const engine::Size size = getContentSize();
    const float width = size.width * getScaleX();
    const float height = size.height * getScaleY();
    // Centred on the position with the scale applied, but rotation is ignored: a turned beam keeps
    // its upright box.
    return {getPositionX() - width * 0.5f, getPositionY() - height * 0.5f, width, height};
}
