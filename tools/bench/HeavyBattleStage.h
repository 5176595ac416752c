#pragma once

#include <functional>
#include <vector>

#include "engine/core/Geometry.h"
#include "storage/MonsterInfo.h"

class MapLayer;
namespace engine {
class Node;
}

// The heavy battle both benchmarks measure, on the level being played: the layers as the battle
// scene assembles them, a HUD too rich to lose, 60 towers of every kind and grade, and a spawner
// that keeps 300 monsters (or the number asked for, up to a few thousand) walking the two paths in
// turn, replacing those that reach the base.
class HeavyBattleStage {
public:
    static constexpr int kPageId = 1;
    static constexpr int kLiveMonsters = 300;
    static constexpr int kTowerKinds = 4;
    static constexpr int kTowerGrades = 5;
    static constexpr int kTowerCount = 60;

    // Loads the two-path level of the first page with the most building spots, so that the
    // fewest towers stand on the extra positions beside the paths; 0 when there is none.
    static int loadTwoPathLevel();

    explicit HeavyBattleStage(int liveMonsterGoal = kLiveMonsters)
        : liveMonsterGoal_(liveMonsterGoal) {}

    // Builds and runs the scene. `onSpawnTick` runs before every spawner tick.
    void build(int monsterReward, std::function<void()> onSpawnTick = {});
    // The level's spots first, then free cells beside the paths, the two paths in turn.
    void placeTowers();

    static int liveMonsters();
    static int placedTowers();
    // Monsters sent onto the paths so far.
    long spawned() const { return spawned_; }
    int liveMonsterGoal() const { return liveMonsterGoal_; }
    MapLayer* map() const { return map_; }

private:
    std::vector<engine::Vec2> towerFeet() const;
    void keepMonstersComing();
    void sendMonster();

    MonsterList kinds_;
    int liveMonsterGoal_;
    int monsterReward_ = 0;
    long spawned_ = 0;
    std::function<void()> onSpawnTick_;
    MapLayer* map_ = nullptr;          // a child of the scene
    engine::Node* spawner_ = nullptr;  // a child of the scene
};
