#pragma once

#include "engine/action/Animate.h"
#include "engine/core/RefPtr.h"

#include "battle/BeHurtInfo.h"
#include "engine/scene/Node.h"
#include "storage/MonsterInfo.h"

namespace engine {
class Sprite;
}  // namespace engine
class MonsterHP;

// One monster on the battle map: its kind, hit points and reward, its animated picture and
// health bar, and the slow, stop and venom state that hits leave on it. A mover walks it; the
// registry lists it until its death animation ends or it leaves the map.
// Final, so that its walk moves it without a virtual call.
class MonsterBase final : public engine::Node {
public:
    static constexpr float kStepLength = 14;
    // A walking frame lasts as long as this many steps.
    static constexpr float kStepsPerFrame = 3;
    static constexpr int kIceMarkTag = 8;
    static constexpr int kVenomEffectTag = 9;
    static constexpr float kDeathFrameDelay = 0.3f;

    static MonsterBase* create(const MonsterInfo& info);
    virtual bool initWithObject(const MonsterInfo& info);

    // By reference: towers read it for every monster on every scan.
    virtual const MonsterInfo& getCurrMonsterInfo() const { return currMonsterInfo_; }
    virtual void setCurrMonsterInfo(const MonsterInfo& info) { currMonsterInfo_ = info; }
    virtual bool getIsDead() const { return isDead_; }
    virtual void setIsDead(bool dead) { isDead_ = dead; }
    virtual bool getIsVenom() const { return isVenom_; }
    virtual void setIsVenom(bool venom) { isVenom_ = venom; }
    virtual int getMoveSpeed() const { return moveSpeed_; }
    // Never below 1 point per second, so that a step always takes a finite time.
    virtual void setMoveSpeed(int speed);
    virtual bool getIsBoss() const { return isBoss_; }
    virtual void setIsBoss(bool boss) { isBoss_ = boss; }
    virtual bool getIsMoveLeft() const { return isMoveLeft_; }
    virtual void setIsMoveLeft(bool left) { isMoveLeft_ = left; }
    virtual int getMoveDirection() const { return moveDirection_; }
    virtual void setMoveDirection(int direction) { moveDirection_ = direction; }
    virtual int getPathEntry() const { return pathEntry_; }
    virtual void setPathEntry(int path) { pathEntry_ = path; }
    virtual int getMonsterHpMax() const { return monsterHpMax_; }
    virtual void setMonsterHpMax(int hp) { monsterHpMax_ = hp; }
    virtual int getMonsterHp() const { return monsterHp_; }
    virtual void setMonsterHp(int hp) { monsterHp_ = hp; }
    virtual int getDieRewardMoney() const { return dieRewardMoney_; }
    virtual void setDieRewardMoney(int money) { dieRewardMoney_ = money; }
    virtual float getSlowSpeedPre() const { return slowSpeedPre_; }
    virtual void setSlowSpeedPre(float fraction) { slowSpeedPre_ = fraction; }
    virtual float getSlowDuration() const { return slowDuration_; }
    virtual void setSlowDuration(float seconds) { slowDuration_ = seconds; }
    virtual float getStopDuration() const { return stopDuration_; }
    virtual void setStopDuration(float seconds) { stopDuration_ = seconds; }
    virtual float getPathRecordIndex() const { return pathRecordIndex_; }
    virtual void setPathRecordIndex(float index) { pathRecordIndex_ = index; }

    void setMonsterValue(int hp, int rewardMoney);
    void doAnimation(float delayPerFrame);
    // The walking frames, played from now on by the monster's walk instead of an action of their
    // own: once a frame, just before its step, as their action would have. Only frames not yet
    // played move over; false when there are none.
    bool handWalkingFramesToWalk();
    void playWalkingFrames(double dt) {
        if (walkingFrames_) {
            walkingFrames_->advance(dt);
        }
    }
    void cleanup() override;
    void doBeHurt(const BeHurtInfo& info);
    void doDeadAction();
    // The walk the monster would make in `seconds` if nothing changed.
    engine::Vec2 getMoveDistance(float seconds);
    void bindSprite(engine::Sprite* sprite);
    engine::Sprite* getSprite() const { return sprite_; }
    // Takes the picture off for good; the bounding box is then empty.
    void removeSprite();
    MonsterHP* getMonsterHP() const { return monsterHP_; }
    // Centred on the position, the picture's size at the picture's own scale; the display scale
    // of the monster node does not enter it.
    engine::Rect getBoundingBox() const;
    // Seconds of one 14-point step at the current speed.
    float getStepSeconds() const;

    MonsterBase();

protected:
    ~MonsterBase() override;

private:
    void createHealthBar();
    void doDeathAnimation();
    void finishDeath();

    MonsterInfo currMonsterInfo_;
    bool isDead_ = false;
    bool isVenom_ = false;
    int moveSpeed_ = 1;
    bool isBoss_ = false;
    bool isMoveLeft_ = false;
    int moveDirection_ = 0;
    int pathEntry_ = 0;
    int monsterHpMax_ = 0;
    int monsterHp_ = 0;
    int dieRewardMoney_ = 0;
    float slowSpeedPre_ = 0;
    float slowDuration_ = 0;
    float stopDuration_ = 0;
    float pathRecordIndex_ = 0;
    void stopWalkingFrames();

    engine::Sprite* sprite_ = nullptr;  // a child
    // Played by the walk; started on the picture.
    engine::RefPtr<engine::Animate> walkingFrames_;
    // The frame the walking frames began in, and the action that plays them until handed over.
    unsigned walkingFramesBegan_ = 0;
    engine::RefPtr<engine::Animate> walkingFramesAction_;
    MonsterHP* monsterHP_ = nullptr;  // a child
};
