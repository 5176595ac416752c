#include "tools/bench/HeavyBattleStage.h"

#include <algorithm>
#include <set>
#include <utility>

#include "battle/BulletLayer.h"
#include "battle/BulletManager.h"
#include "battle/GameManager.h"
#include "battle/LevelPathCodec.h"
#include "battle/MonsterBase.h"
#include "battle/MonsterLayer.h"
#include "battle/MonsterManager.h"
#include "battle/MonsterMove.h"
#include "battle/TowerBase.h"
#include "battle/TowerLayer.h"
#include "battle/TowerManager.h"
#include "battle/TowerOptionLayer.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "scenes/MapLayer.h"
#include "storage/DBDataAccess.h"
#include "ui/HomeControllerLayer.h"

namespace {

// Far more than every tower together takes off in a run, so no monster dies and the count holds.
constexpr int kMonsterHp = 1'000'000'000;
// Enough that the battle never ends and every upgrade mark shows, as for a rich player.
constexpr int kPlentiful = 1'000'000'000;
// At this pace 600 monsters are out within 30 s, faster than the first of them walks a path.
constexpr float kSpawnInterval = 0.05f;
constexpr int kMonstersOneATickHolds = 1800;
constexpr float kMonsterScale = 0.6f;
constexpr float kBossScale = 0.8f;

using Cell = LevelPathCodec::GridCell;

// Claims the free cells around one path cell and appends their centres to feet. taken is shared
// across calls and already holds the level's spots and both paths, so a cell beside both paths is
// used once and no tower lands on a path.
void addFreeNeighbours(const LevelPathCodec& codec, Cell cell, std::set<std::pair<int, int>>& taken,
                       std::vector<engine::Vec2>& feet) {
    const Cell beside[] = {{cell.row, cell.column - 1},
                           {cell.row, cell.column + 1},
                           {cell.row - 1, cell.column},
                           {cell.row + 1, cell.column}};
    for (const Cell& next : beside) {
        // The order of the tests matters: emplace both asks whether the cell is free and claims
        // it, so it comes last, after the tower limit and the grid bounds.
        if (feet.size() >= static_cast<std::size_t>(HeavyBattleStage::kTowerCount) ||
            !codec.isInsideGrid(next) || !taken.emplace(next.row, next.column).second) {
            continue;
        }
        const engine::Rect spot = codec.spotOf(next);
        feet.emplace_back(spot.getMidX(), spot.getMidY());
    }
}

// As the build menu places a tower: above its spot, scaled to the spot's width.
void placeTower(const TowerInfo& info, const engine::Vec2& foot) {
    TowerBase* tower = info.id > 0 ? TowerBase::create(info) : nullptr;
    if (!tower) {
        return;
    }
    tower->setPosition(foot.x, foot.y + TowerBase::kSpotRaise);
    if (const float width = tower->getContentSize().width; width > 0) {
        tower->setScale(LevelPathCodec::kCellSize / width);
    }
    TowerManager::getInstance()->addTower(tower);
}

}  // namespace

int HeavyBattleStage::loadTwoPathLevel() {
    // Only the number of spots matters here, so a grid tall enough for any map will do.
    const LevelPathCodec tall(engine::Size(1024, 100000));
    int levelNum = 0;
    std::size_t mostSpots = 0;
    for (const LevelInfo& level : DBDataAccess::getInstance()->getLevelList(kPageId)) {
        if (level.monsterPath1.empty() || level.monsterPath2.empty()) {
            continue;
        }
        const std::size_t spots = tall.decodeSpots(level.towerPath).rects.size();
        // The first test accepts a two-path level even if it decodes to no spots. The strict
        // comparison keeps the earlier level on a tie, so counts of 12, 15 and 15 pick the second.
        if (levelNum == 0 || spots > mostSpots) {
            levelNum = level.levelNum;
            mostSpots = spots;
        }
    }
    if (levelNum > 0) {
        GameManager::getInstance()->initLevelInfo(kPageId, levelNum);
    }
    return levelNum;
}

void HeavyBattleStage::build(int monsterReward, std::function<void()> onSpawnTick) {
    monsterReward_ = monsterReward;
    onSpawnTick_ = std::move(onSpawnTick);
    GameManager* game = GameManager::getInstance();
    kinds_ = game->getCurrMonsterList();

    auto* scene = engine::Scene::create();
    map_ = MapLayer::create();
    game->setCurrLevelAllPath(map_->getLevelMapHeight());
    auto* monsters = MonsterLayer::create();
    auto* options = TowerOptionLayer::create();
    auto* towers = TowerLayer::create();
    auto* bullets = BulletLayer::create();
    auto* hud = HomeControllerLayer::create();
    hud->setCurrLife(kPlentiful);
    hud->setCurrMoney(kPlentiful);
    game->setLevelCounters(hud);
    game->setMapLayer(map_);
    MonsterManager::getInstance()->setMonsterLayer(monsters);
    TowerManager::getInstance()->setTowerLayer(towers);
    BulletManager::getInstance()->setBulletLayer(bullets);

    scene->addChild(map_);
    map_->addSubLayer(towers);
    map_->addSubLayer(monsters);
    map_->addSubLayer(bullets);
    map_->addSubLayer(options);
    scene->addChild(hud);
    spawner_ = engine::Node::create();
    scene->addChild(spawner_);
    // The callback holds this, so the stage has to outlive the spawner's ticks.
    spawner_->schedule([this](float) { keepMonstersComing(); }, kSpawnInterval,
                       "keepMonstersComing");
    engine::Director::getInstance().runWithScene(scene);
}

void HeavyBattleStage::placeTowers() {
    const GameManager* game = GameManager::getInstance();
    const std::vector<engine::Vec2> feet = towerFeet();
    for (std::size_t i = 0; i < feet.size(); ++i) {
        // Kinds and grades take turns, so each part of the paths meets every kind.
        const int type = static_cast<int>(i) % kTowerKinds;
        // Twenty towers make a full round: i = 0 to 3 are the four kinds at grade 1, i = 4 starts
        // grade 2, i = 19 is kind 3 at grade 5, and i = 20 starts again.
        const int grade = static_cast<int>(i) / kTowerKinds % kTowerGrades + 1;
        placeTower(game->getTowerInfo(type, grade), feet[i]);
    }
}

std::vector<engine::Vec2> HeavyBattleStage::towerFeet() const {
    const LevelInfo level = GameManager::getInstance()->getCurrLevelInfo();
    const engine::Size mapSize(engine::Director::getInstance().getVisibleSize().width,
                               map_->getLevelMapHeight());
    const LevelPathCodec codec(mapSize);
    std::vector<engine::Vec2> feet;
    std::set<std::pair<int, int>> taken;
    for (const Cell& cell : codec.decodeSpots(level.towerPath).cells) {
        taken.emplace(cell.row, cell.column);
        const engine::Rect spot = codec.spotOf(cell);
        feet.emplace_back(spot.getMidX(), spot.getMidY());
    }
    // Both paths are claimed in full before any neighbour is sought; otherwise a cell beside the
    // first path could be taken although the second runs through it.
    const auto path1 = codec.decodePath(level.monsterPath1).cells;
    const auto path2 = codec.decodePath(level.monsterPath2).cells;
    for (const auto* path : {&path1, &path2}) {
        for (const Cell& cell : *path) {
            taken.emplace(cell.row, cell.column);
        }
    }
    // The min makes this a cut only: a plain resize to kTowerCount would pad a shorter list with
    // default positions.
    feet.resize(std::min(feet.size(), static_cast<std::size_t>(kTowerCount)));
    const std::size_t longest = std::max(path1.size(), path2.size());
    // The shorter path drops out when its cells run out: with 10 and 7 cells, steps 7 to 9 serve
    // the longer one alone. The list can still end below kTowerCount if there are too few free
    // cells.
    for (std::size_t i = 0; i < longest; ++i) {
        for (const auto* path : {&path1, &path2}) {
            if (i < path->size()) {
                addFreeNeighbours(codec, (*path)[i], taken, feet);
            }
        }
    }
    return feet;
}

// Tops the battle up to its goal of monsters, one per tick, as the wave spawner does: listed, then
// walking from its path's first point.
void HeavyBattleStage::keepMonstersComing() {
    if (onSpawnTick_) {
        onSpawnTick_();
    }
    // One a tick keeps the paths at most about 1,800 strong; larger goals send them in groups.
    const int perTick = 1 + liveMonsterGoal_ / kMonstersOneATickHolds;
    for (int sent = 0; sent < perTick && liveMonsters() < liveMonsterGoal_ && !kinds_.empty();
         ++sent) {
        sendMonster();
    }
}

void HeavyBattleStage::sendMonster() {
    const MonsterInfo& kind = kinds_[static_cast<std::size_t>(spawned_) % kinds_.size()];
    const int path = static_cast<int>(spawned_ % 2) + 1;
    ++spawned_;
    MonsterBase* monster = MonsterBase::create(kind);
    if (!monster) {
        return;
    }
    monster->setPathEntry(path);
    monster->setMonsterValue(kMonsterHp, monsterReward_);
    monster->setScale(monster->getIsBoss() ? kBossScale : kMonsterScale);
    MonsterMove* mover = MonsterMove::create();
    spawner_->addChild(mover);
    MonsterManager::getInstance()->addMonster(monster);
    mover->startMove(monster);
}

int HeavyBattleStage::liveMonsters() {
    return static_cast<int>(MonsterManager::getInstance()->getMonsterVec().size());
}

int HeavyBattleStage::placedTowers() {
    return static_cast<int>(TowerManager::getInstance()->getTowerVec().size());
}
