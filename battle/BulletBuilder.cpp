/*
 * Turns a tower's shot into a registered bullet. createBullet() makes it from the tower's figures,
 * places it by the tower's kind, registers it and starts its flight. Placing has to come before
 * doMove(), which measures the flight from the bullet's position.
 */
#include "battle/BulletBuilder.h"

#include <cmath>

#include "battle/BulletBase.h"
#include "battle/BulletManager.h"
#include "battle/MonsterBase.h"
#include "battle/TowerBase.h"
#include "battle/TowerKind.h"
#include "util/TolvaCommentUtil.h"

namespace {

constexpr float kMuzzleRaise = 33.0f;
constexpr float kTurretMuzzleRaise = 25.0f;
constexpr float kFacingTurn = 180.0f;

// Needs the bullet's position to be set already, as the angle is taken from there. Without a
// target the rotation stays as it is.
void turnTowards(BulletBase* bullet, MonsterBase* target, float offset) {
    if (target) {
        bullet->setRotation(
            TolvaCommentUtil::getRotation(offset, bullet->getPosition(), target->getPosition()));
    }
}

void placeForKind(BulletBase* bullet, const TowerBase* tower, MonsterBase* target) {
    const engine::Vec2 base = tower->getPosition();
    switch (tower->getCurrTowerInfo().towerType) {
        case TowerKind::kArrow:
            // Arrows are not turned here because doMove() sets their rotation for both kinds of
            // flight.
            bullet->setPosition(base + engine::Vec2(0, kMuzzleRaise));
            break;
        case TowerKind::kTurret:
            bullet->setPosition(base + engine::Vec2(0, kTurretMuzzleRaise));
            turnTowards(bullet, target, kFacingTurn);
            break;
        case TowerKind::kThunder:
            // A tower at (100.5, 200) gives (100, 221), as 221.84 is rounded down.
            bullet->setPosition(std::floor(base.x), std::floor(base.y + BulletBase::kBeamRaise));
            break;
        case TowerKind::kVenom:
            bullet->setPosition(base + engine::Vec2(0, kMuzzleRaise));
            turnTowards(bullet, target, kFacingTurn);
            break;
        default:
            bullet->setPosition(base + engine::Vec2(0, kMuzzleRaise));
            turnTowards(bullet, target, 0);
            break;
    }
}

}  // namespace

BulletBase* BulletBuilder::createBullet(TowerBase* tower, MonsterBase* target) {
    // The bullet keeps its own copy: the tower may be upgraded or sold while it flies.
    const TowerInfo& info = tower->getCurrTowerInfo();
    BulletBase* bullet = BulletBase::create(info, target);
    if (!bullet) {
        return nullptr;
    }
    placeForKind(bullet, tower, target);
    // Registered before it flies, so that a bullet ended at once leaves the registry again.
    BulletManager::getInstance()->addBullet(bullet);
    // The beam waits for doThunderFire(). For the others, a missing or dead target makes doMove()
    // end the bullet at once, so the one returned may already be dead.
    if (info.towerType != TowerKind::kThunder) {
        bullet->doMove();
    }
    return bullet;
}
