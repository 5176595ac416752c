/*
 * Feeds the state of the running battle into one FNV-1a digest as 64-bit integers. compute adds
 * the game's counters and the outcome first, then monsters, towers and bullets from their
 * managers. The digest depends on that order, so moving or adding a field makes fingerprints
 * incomparable with those taken before.
 */
#include "battle/BattleStateHash.h"

#include <cmath>

#include "battle/BulletBase.h"
#include "battle/BulletManager.h"
#include "battle/GameManager.h"
#include "battle/MonsterBase.h"
#include "battle/MonsterManager.h"
#include "battle/TowerBase.h"
#include "battle/TowerManager.h"

namespace {

void addMonsters(BattleStateHash& hash) {
    const auto& monsters = MonsterManager::getInstance()->getMonsterVec();
    hash.add(static_cast<std::int64_t>(monsters.size()));
    for (const auto& monster : monsters) {
        hash.add(monster->getCurrMonsterInfo().id);
        hash.add(monster->getPosition());
        hash.add(monster->getMonsterHp());
        hash.add(monster->getPathEntry());
        hash.add(std::llround(monster->getPathRecordIndex() * BattleStateHash::kPositionSteps));
        hash.add(monster->getIsDead() ? 1 : 0);
    }
}

void addTowers(BattleStateHash& hash) {
    const auto& towers = TowerManager::getInstance()->getTowerVec();
    hash.add(static_cast<std::int64_t>(towers.size()));
    for (const auto& tower : towers) {
        hash.add(tower->getCurrTowerInfo().towerType);
        hash.add(tower->getCurrTowerInfo().towerGrade);
        hash.add(tower->getPosition());
    }
}

void addBullets(BattleStateHash& hash) {
    // Dead bullets can still be listed and are left out. The number of the others is known only
    // after the walk, so it follows the entries instead of leading them.
    std::int64_t flying = 0;
    for (const auto& bullet : BulletManager::getInstance()->getBulletVec()) {
        if (!bullet->getIsDead()) {
            ++flying;
            hash.add(bullet->getCurrTowerInfo().towerType);
            hash.add(bullet->getPosition());
        }
    }
    hash.add(flying);
}

}  // namespace

void BattleStateHash::add(std::int64_t value) {
    digest_.addLittleEndian(static_cast<std::uint64_t>(value));
}

void BattleStateHash::add(engine::Vec2 point) {
    // Rounds to the nearest step: 10.3 * 64 = 659.2 is added as 659, and so is 10.301.
    add(std::llround(point.x * kPositionSteps));
    add(std::llround(point.y * kPositionSteps));
}

std::uint64_t BattleStateHash::compute(int outcome) {
    GameManager* game = GameManager::getInstance();
    BattleStateHash hash;
    hash.add(game->getCurrLevelMoney());
    hash.add(game->getCurrLevelLife());
    hash.add(game->getCurrLevelBatch());
    hash.add(outcome);
    addMonsters(hash);
    addTowers(hash);
    addBullets(hash);
    return hash.value();
}
