#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "storage/TowerInfo.h"

namespace engine {
class Sprite;
}
class BulletBase;
class MonsterBase;

// A tower on a building spot: it scans for monsters in range every 0.05 s and fires at one
// target, or two when its bullet is double, at its own interval. Targets are held, so a monster
// that died and left the map can still be asked whether it is dead.
class TowerBase : public engine::Node {
public:
    static constexpr float kScanInterval = 0.05f;
    // Towers stand this far above their spot's centre.
    static constexpr float kSpotRaise = 8.4f;
    // Towers are drawn as wide as their spot.
    static constexpr float kDrawnWidth = 84.0f;

    static TowerBase* create(const TowerInfo& info);
    virtual bool initWithObject(const TowerInfo& info);

    virtual const TowerInfo& getCurrTowerInfo() const { return currTowerInfo_; }
    virtual void setCurrTowerInfo(const TowerInfo& info) { currTowerInfo_ = info; }
    virtual bool getIsHaveAtkTarget() const { return isHaveAtkTarget_; }
    virtual void setIsHaveAtkTarget(bool have) { isHaveAtkTarget_ = have; }
    virtual bool getIsHaveAtkTarget2() const { return isHaveAtkTarget2_; }
    virtual void setIsHaveAtkTarget2(bool have) { isHaveAtkTarget2_ = have; }
    virtual bool getBulletIsDouble() const { return bulletIsDouble_; }
    virtual void setBulletIsDouble(bool isDouble) { bulletIsDouble_ = isDouble; }

    void bindSprite(engine::Sprite* sprite);
    engine::Sprite* getSprite() const { return sprite_; }
    void createUpSprite();
    engine::Sprite* getUpSprite() const { return upSprite_; }

    void checkAtkTargetMonster(float dt);
    void doFire(float dt);
    void stopFireAction();
    void upgrade(const TowerInfo& next);
    void checkIsCanUpdate();
    void doAnimation(float delayPerFrame);
    // Sets the tower to `fromFactor` of the size it is drawn at and grows it back over `seconds`,
    // in place of a grow still running. A tower without a picture keeps its scale.
    void growToDrawnSize(float fromFactor, float seconds);
    // The touch rectangle: the sprite's scaled size, centred on the spot below the tower.
    engine::Rect getBoundingBox() const;

    void chooseAtkTargetMonster();
    void chooseVenomAtkTargetMonster();
    void checkTargetIsOutOfRange();
    void checkVenomTargetIsInAtk();
    bool isCanAttack(MonsterBase* monster) const;
    // Inline: every scan asks it of every listed monster.
    bool isInAtkTargetRange(const engine::Vec2& point) const {
        const engine::Vec2 offset = getPosition() - point;
        const auto range = static_cast<float>(currTowerInfo_.fireRange);
        // A point farther than the range along one axis is out of it, without a square root:
        // the rounded length is never below either side once that side is at least 1.
        const float across = std::max(std::fabs(offset.x), std::fabs(offset.y));
        if (across >= 1 && across > range) {
            return false;
        }
        return offset.length() <= range;
    }

    void setAtkTargetMonster(MonsterBase* monster);
    void setAtkTargetMonster2(MonsterBase* monster);
    void missAtkTargetMonster();
    void missAtkTargetMonster2();
    void clearTarget();

    MonsterBase* getAtkTargetMonster() const { return target_.get(); }
    MonsterBase* getAtkTargetMonster2() const { return target2_.get(); }
    BulletBase* getThunderBullet() const { return thunderBullet_.get(); }
    BulletBase* getThunderBullet2() const { return thunderBullet2_.get(); }

    TowerBase();

protected:
    ~TowerBase() override;

private:
    bool isThunder() const;
    bool isVenom() const;
    float fireInterval() const;
    void scheduleFire();
    bool isTargetable(MonsterBase* monster) const;
    // Fills the first target, then the second for a tower that fires two bullets; true once the
    // tower needs no more.
    bool takeTarget(MonsterBase* monster, bool& haveFirst);
    void fireAt(MonsterBase* target, engine::RefPtr<BulletBase>& beam, float dt);
    void fireBeam(MonsterBase* target, engine::RefPtr<BulletBase>& beam, float dt);
    void shoot(float dt);
    void dropDeadTargets();
    static void hideBeam(BulletBase* beam);

    TowerInfo currTowerInfo_;
    bool isHaveAtkTarget_ = false;
    bool isHaveAtkTarget2_ = false;
    bool bulletIsDouble_ = false;
    engine::Sprite* sprite_ = nullptr;  // a child
    engine::RefPtr<MonsterBase> target_;
    engine::RefPtr<MonsterBase> target2_;
    // The beams live on the bullet layer; held here so a cleared layer cannot leave them dangling.
    engine::RefPtr<BulletBase> thunderBullet_;
    engine::RefPtr<BulletBase> thunderBullet2_;
    engine::Sprite* upSprite_ = nullptr;  // a child
};
