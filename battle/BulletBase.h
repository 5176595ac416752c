#pragma once

#include "battle/BeHurtInfo.h"
#include "battle/MonsterBase.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "storage/TowerInfo.h"

namespace engine {
class Sprite;
}

// One shot of a tower: it flies to where its target will be and hurts whatever the target is
// when it lands; the thunder tower's beam does not fly but is stretched to its target on every
// shot. The target is held until the bullet ends, because it is asked whether it is dead when the
// bullet lands, possibly after it has left the map.
class BulletBase : public engine::Node {
public:
    // Arrows further to the side than this fly a lob.
    static constexpr float kLobDistance = 84.0f;
    // The monster drops the cloud when its slow-down ends.
    static constexpr int kVenomCloudTag = MonsterBase::kVenomEffectTag;
    // The thunder beam starts this far above its tower, at whole points.
    static constexpr float kBeamRaise = 21.84f;

    static BulletBase* create(const TowerInfo& info, MonsterBase* target);
    virtual bool initWithObject(const TowerInfo& info, MonsterBase* target);

    virtual const TowerInfo& getCurrTowerInfo() const { return currTowerInfo_; }
    virtual void setCurrTowerInfo(const TowerInfo& info) { currTowerInfo_ = info; }
    virtual const BeHurtInfo& getCurrBeHurtInfo() const { return currBeHurtInfo_; }
    virtual void setCurrBeHurtInfo(const BeHurtInfo& info) { currBeHurtInfo_ = info; }
    virtual bool getIsDead() const { return isDead_; }
    virtual void setIsDead(bool dead) { isDead_ = dead; }
    virtual engine::Vec2 getBeforeMovePos() const { return beforeMovePos_; }
    virtual void setBeforeMovePos(const engine::Vec2& offset) { beforeMovePos_ = offset; }

    void setBeHurtInfoValue();
    void updateBulletInfo(const TowerInfo& info, MonsterBase* target);
    void bindSprite(engine::Sprite* sprite);
    engine::Sprite* getSprite() const { return sprite_; }
    MonsterBase* getTarget() const { return target_.get(); }

    void doAnimation(float delayPerFrame, int loops);
    void doMove();
    void doThunderFire(float elapsed);
    void doBulletHitAnimation(float delayPerFrame, int loops);
    void doThunderHitAnimation(float delayPerFrame, int loops);
    void doVenomHitAnimation(float delayPerFrame, int loops);
    // Ends the bullet: it leaves the map and the registry and lets go of its target at once.
    void removeBulletBase();

    // The sprite's size times the bullet's scale, centred on the bullet.
    engine::Rect getBoundingBox() const;

    BulletBase();

protected:
    ~BulletBase() override;

private:
    float flightTime(float distance) const;
    void flyStraight(const engine::Vec2& delta, float seconds);
    void flyLob(const engine::Vec2& from, const engine::Vec2& to, float seconds);
    void land();
    // A new hit picture on the target that goes when its animation ends.
    void playHitOnce(float delayPerFrame, int loops);
    void placeOnTarget(engine::Node* picture) const;

    TowerInfo currTowerInfo_;
    BeHurtInfo currBeHurtInfo_;
    bool isDead_ = false;
    engine::Vec2 beforeMovePos_;
    engine::Sprite* sprite_ = nullptr;  // a child
    engine::RefPtr<MonsterBase> target_;
};
