/*
 * Takes a snapshot of a battle as plain values, so that two runs can be compared with one equality
 * check. The counters come from the HUD, the monsters and towers from their managers, and the
 * stream operator turns a mismatch into readable test output.
 */
#pragma once

#include <ostream>
#include <vector>

#include "battle/MonsterBase.h"
#include "battle/MonsterManager.h"
#include "battle/TowerBase.h"
#include "battle/TowerManager.h"
#include "engine/core/Geometry.h"
#include "ui/HomeControllerLayer.h"

// What a battle's rules decide, as far as a player could see it.
struct BattleState {
    // Positions are compared exactly, without a tolerance, so a run that differs by a single time
    // step shows up.
    struct Monster {
        engine::Vec2 position;
        int hp = 0;
        bool dead = false;
        bool operator==(const Monster&) const = default;
    };
    struct Tower {
        engine::Vec2 position;
        int type = 0;
        int grade = 0;
        bool operator==(const Tower&) const = default;
    };
    int gold = 0;
    int life = 0;
    int batch = 0;
    std::vector<Monster> monsters;
    std::vector<Tower> towers;
    bool operator==(const BattleState&) const = default;

    // The battle whose gold, life and wave `hud` keeps.
    static BattleState of(const HomeControllerLayer& hud) {
        // Monsters and towers come from the global managers, so `hud` must belong to the battle
        // running now. Their order is kept and counts in the comparison.
        BattleState state;
        state.gold = hud.getCurrMoney();
        state.life = hud.getCurrLife();
        state.batch = hud.getCurrBatch();
        for (const auto& monster : MonsterManager::getInstance()->getMonsterVec()) {
            state.monsters.push_back(
                {monster->getPosition(), monster->getMonsterHp(), monster->getIsDead()});
        }
        for (const auto& tower : TowerManager::getInstance()->getTowerVec()) {
            state.towers.push_back({tower->getPosition(), tower->getCurrTowerInfo().towerType,
                                    tower->getCurrTowerInfo().towerGrade});
        }
        return state;
    }
};

// GoogleTest prints a failed comparison through this operator, for example "gold 50, life 20, wave
// 1; 1 monsters: (10, 20) hp 5; 0 towers:".
inline std::ostream& operator<<(std::ostream& out, const BattleState& state) {
    out << "gold " << state.gold << ", life " << state.life << ", wave " << state.batch << "; "
        << state.monsters.size() << " monsters:";
    for (const auto& monster : state.monsters) {
        out << " (" << monster.position.x << ", " << monster.position.y << ") hp " << monster.hp
            << (monster.dead ? " dead" : "") << ";";
    }
    out << " " << state.towers.size() << " towers:";
    for (const auto& tower : state.towers) {
        out << " kind " << tower.type << " grade " << tower.grade << " at (" << tower.position.x
            << ", " << tower.position.y << ");";
    }
    return out;
}
