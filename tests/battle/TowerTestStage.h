#pragma once

#include <array>
#include <string>
#include <vector>

#include "battle/GameEvents.h"
#include "engine/base/EventListenerGroup.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/testing/Harness.h"
#include "storage/LevelInfo.h"
#include "storage/MonsterInfo.h"
#include "storage/TowerInfo.h"

namespace engine {
class EventListenerCustom;
class Layer;
class Scene;
}  // namespace engine
class BulletLayer;
class HomeControllerLayer;
class MapLayer;
class MonsterBase;
class TowerBase;
class TowerLayer;
class TowerOptionLayer;

// A battle map with the tower, monster, bullet and option layers on a running scene, a level
// whose data the test shapes before start(), a HUD that keeps the gold, and pictures of known
// sizes for the frames whose sizes the rules use.
class TowerTestStage {
public:
    // The level's grid puts spot (3, 3) here on a 768-point map.
    static constexpr float kMapHeight = 768;

    TowerTestStage();
    ~TowerTestStage();
    TowerTestStage(const TowerTestStage&) = delete;
    TowerTestStage& operator=(const TowerTestStage&) = delete;

    // A tower of every kind at grades 1 to 5, each dearer and stronger than the last.
    static TowerInfo towerInfo(int towerType, int grade);
    // A kind every tower may attack, standing still unless it is given a path.
    static MonsterInfo monsterKind();
    // Adds a frame of the given size in points to the frame cache (removed again at the end).
    void addFrame(const std::string& name, float width, float height);

    // Builds the map and its layers from `level` and `towers`.
    void start();

    MonsterBase* spawnMonster(const engine::Vec2& position, int hp = 1000,
                              const MonsterInfo& kind = monsterKind());
    TowerBase* placeTower(const TowerInfo& info, const engine::Vec2& position);

    void setMoney(int money);
    int money() const;
    // Sound files played since the last clear, in order.
    std::vector<std::string> playedSounds();
    int countPlayed(const std::string& file);
    void clearSounds();

    engine::testing::Harness& harness() { return harness_; }
    TowerLayer* towerLayer() const { return towerLayer_; }
    engine::Layer* monsterLayer() const { return monsterLayer_; }
    BulletLayer* bulletLayer() const { return bulletLayer_; }
    TowerOptionLayer* optionLayer() const { return optionLayer_; }
    MapLayer* mapLayer() const { return mapLayer_; }
    HomeControllerLayer* hud() const { return hud_.get(); }

    LevelInfo level;
    std::array<TowerList, 4> towers;
    std::vector<int> moneyChanges;
    std::vector<GameEvents::UseSkill> skillsUsed;

private:
    void addDefaultFrames();
    void listenToBattleEvents();

    engine::testing::Harness harness_;
    std::vector<std::string> frameNames_;
    engine::Scene* scene_ = nullptr;
    MapLayer* mapLayer_ = nullptr;
    TowerLayer* towerLayer_ = nullptr;
    engine::Layer* monsterLayer_ = nullptr;
    BulletLayer* bulletLayer_ = nullptr;
    TowerOptionLayer* optionLayer_ = nullptr;
    engine::RefPtr<HomeControllerLayer> hud_;
    engine::EventListenerGroup listeners_;
};
