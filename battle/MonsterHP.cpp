/*
 * Shows a monster's health as a share of a maximum fixed at creation. init must succeed before the
 * bar is updated, since the update uses bar_ without a check.
 */
#include "battle/MonsterHP.h"

#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kFull = 100;

}  // namespace

MonsterHP::MonsterHP() = default;
MonsterHP::~MonsterHP() = default;

MonsterHP* MonsterHP::create(int maxHp) {
    return engine::createAutoreleased<MonsterHP>(maxHp);
}

bool MonsterHP::init(int maxHp) {
    if (!Node::init()) {
        return false;
    }
    maxHp_ = maxHp;
    addChild(engine::Sprite::createWithSpriteFrameName("home_blood_bg.png"));
    bar_ = engine::ProgressBar::create(
        engine::Sprite::createWithSpriteFrameName("home_blood_volume.png"));
    if (!bar_) {
        return false;
    }
    addChild(bar_);
    setContentSize(bar_->getContentSize());
    return true;
}

void MonsterHP::setMonsterHPProgress(int hp) {
    if (maxHp_ < 1) {
        bar_->setPercentage(0);
        return;
    }
    // The casts come before the division, as whole numbers would give 0 below full health: 30 of
    // 120 becomes 25.
    bar_->setPercentage(static_cast<float>(hp) / static_cast<float>(maxHp_) * kFull);
}
