// Drawing the heavy battle in a window: the two-path level of the shipped data with the most
// building spots, drawn from the shipped sheets, with 60 towers of every kind and grade and 300
// monsters walking both paths, through the SDL renderer of a 1024 x 768 window. Run it on a
// display, e.g. xvfb-run -s "-screen 0 1280x1024x24" hearthward_bench_render.
//
// BM_DrawHeavyBattle times one frame's drawing and showing (the scene as the director draws it,
// then the present); BM_HeavyBattleFrame times a whole 1/60 s frame of the director's main loop,
// the battle's update included. The counter "median_ms" is the median of the single frames.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/GameApplication.h"
#include "app/GameRunner.h"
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
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "scenes/GameHome.h"
#include "scenes/GameLoad.h"
#include "scenes/MapLayer.h"
#include "storage/DBDataAccess.h"
#include "storage/DBUtil.h"
#include "storage/UserDefaultUtil.h"
#include "ui/HomeControllerLayer.h"

namespace {

constexpr int kLiveMonsters = 300;
constexpr int kTowerKinds = 4;
constexpr int kTowerGrades = 5;
constexpr std::size_t kTowerCount = 60;
// No tower kills a monster in a run, so the count holds at 300.
constexpr int kMonsterHp = 1'000'000'000;
constexpr int kPlentiful = 1'000'000'000;
constexpr float kSpawnInterval = 0.05f;
constexpr float kMonsterScale = 0.6f;
constexpr float kBossScale = 0.8f;
constexpr int kMaxWarmUpSeconds = 120;
constexpr float kFrame = engine::testing::Harness::kFrame;

class RenderedBattle {
public:
    RenderedBattle() {
        engine::FileUtils::getInstance().setResourceRoot(HEARTHWARD_RES_DIR "/");
        window_ = engine::SdlBackend::create({"render benchmark", 1024, 768, false, false});
        if (!window_) {
            problem_ = std::string("no window: ") + SDL_GetError();
            return;
        }
        engine::Director::getInstance().setBackend(window_.get());
        GameApplication().preLoadSource();
        DBUtil::getInstance()->initDB();
        UserDefaultUtil::init();
        if (!chooseLevel()) {
            problem_ = "the shipped data has no level with two monster paths";
            return;
        }
        GameLoad::create()->preLoadSource();
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(
            GameHome::levelSheetPath(levelNum_));
        buildScene();
        placeTowers();
    }

    ~RenderedBattle() {
        GameManager::getInstance()->setHomeControllerLayer(nullptr);
        engine::Director::getInstance().reset();
        engine::Director::getInstance().setBackend(&harness_.backend());
        BulletManager::getInstance()->clearManager();
        TowerManager::getInstance()->clearManager();
        MonsterManager::getInstance()->clearManager();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        window_.reset();
    }

    RenderedBattle(const RenderedBattle&) = delete;
    RenderedBattle& operator=(const RenderedBattle&) = delete;

    const std::string& problem() const { return problem_; }

    void warmUp() {
        for (int second = 0; second < kMaxWarmUpSeconds && liveMonsters() < kLiveMonsters;
             ++second) {
            harness_.advance(1);
            harness_.audio().playedEffects.clear();
            harness_.clearLog();
        }
        if (liveMonsters() < kLiveMonsters) {
            problem_ = "only " + std::to_string(liveMonsters()) + " monsters came out";
        }
        if (TowerManager::getInstance()->getTowerVec().size() < kTowerCount) {
            problem_ = "fewer than 60 towers could be placed";
        }
    }

    // The scene drawn and shown once, as the director's frame draws it.
    void drawFrame() {
        engine::SdlRenderer& renderer = window_->getSdlRenderer();
        renderer.beginFrame();
        engine::Director::getInstance().getRunningScene()->visit(renderer, {}, 1.0f);
        renderer.endFrame();
    }

    void dropRecordings() {
        harness_.audio().playedEffects.clear();
        harness_.clearLog();
    }

    unsigned drawCalls() const { return window_->getSdlRenderer().getBatchCount(); }
    int levelNum() const { return levelNum_; }
    static int liveMonsters() {
        return static_cast<int>(MonsterManager::getInstance()->getMonsterVec().size());
    }

private:
    bool chooseLevel() {
        UserDefaultUtil::setCurrPlayPageID(GameRunner::kFirstPageId);
        UserDefaultUtil::setCurrPlayPageCode(GameRunner::kFirstPageCode);
        std::size_t mostSpots = 0;
        for (const LevelInfo& level :
             DBDataAccess::getInstance()->getLevelList(GameRunner::kFirstPageId)) {
            std::size_t spots = std::count(level.towerPath.begin(), level.towerPath.end(), ',') +
                                std::count(level.towerPath.begin(), level.towerPath.end(), '#');
            if (!level.monsterPath1.empty() && !level.monsterPath2.empty() &&
                (levelNum_ == 0 || spots > mostSpots)) {
                levelNum_ = level.levelNum;
                mostSpots = spots;
            }
        }
        if (levelNum_ == 0) {
            return false;
        }
        UserDefaultUtil::setCurrPlayLevelID(levelNum_);
        GameManager::getInstance()->initLevelInfo(GameRunner::kFirstPageId, levelNum_);
        kinds_ = GameManager::getInstance()->getCurrMonsterList();
        return !kinds_.empty();
    }

    void buildScene() {
        GameManager* game = GameManager::getInstance();
        auto* scene = engine::Scene::create();
        map_ = MapLayer::create();
        game->setCurrLevelAllPath(map_->getLevelMapHeight());
        auto* monsters = MonsterLayer::create();
        auto* towers = TowerLayer::create();
        auto* bullets = BulletLayer::create();
        auto* hud = HomeControllerLayer::create();
        hud->setCurrLife(kPlentiful);
        hud->setCurrMoney(kPlentiful);
        game->setHomeControllerLayer(hud);
        game->setMapLayer(map_);
        MonsterManager::getInstance()->setMonsterLayer(monsters);
        TowerManager::getInstance()->setTowerLayer(towers);
        BulletManager::getInstance()->setBulletLayer(bullets);
        scene->addChild(map_);
        map_->addSubLayer(towers);
        map_->addSubLayer(monsters);
        map_->addSubLayer(bullets);
        map_->addSubLayer(TowerOptionLayer::create());
        scene->addChild(hud);
        spawner_ = engine::Node::create();
        scene->addChild(spawner_);
        spawner_->schedule([this](float) { keepMonstersComing(); }, kSpawnInterval, "spawn");
        engine::Director::getInstance().runWithScene(scene);
        harness_.step();
    }

    // The level's spots first, then free cells beside the paths.
    std::vector<engine::Vec2> towerFeet() const {
        GameManager* game = GameManager::getInstance();
        const LevelInfo level = game->getCurrLevelInfo();
        const LevelPathCodec codec(engine::Size(1024, map_->getLevelMapHeight()));
        std::vector<engine::Vec2> feet;
        std::set<std::pair<int, int>> taken;
        for (const auto& cell : codec.decodeSpots(level.towerPath).cells) {
            taken.emplace(cell.row, cell.column);
            engine::Rect spot = codec.spotOf(cell);
            feet.emplace_back(spot.getMidX(), spot.getMidY());
        }
        std::vector<LevelPathCodec::GridCell> pathCells;
        for (const std::string& text : {level.monsterPath1, level.monsterPath2}) {
            for (const auto& cell : codec.decodePath(text).cells) {
                taken.emplace(cell.row, cell.column);
                pathCells.push_back(cell);
            }
        }
        for (const auto& cell : pathCells) {
            for (LevelPathCodec::GridCell next :
                 {LevelPathCodec::GridCell{cell.row, cell.column - 1},
                  LevelPathCodec::GridCell{cell.row, cell.column + 1},
                  LevelPathCodec::GridCell{cell.row - 1, cell.column},
                  LevelPathCodec::GridCell{cell.row + 1, cell.column}}) {
                if (feet.size() < kTowerCount && codec.isInsideGrid(next) &&
                    taken.emplace(next.row, next.column).second) {
                    engine::Rect spot = codec.spotOf(next);
                    feet.emplace_back(spot.getMidX(), spot.getMidY());
                }
            }
        }
        return feet;
    }

    void placeTowers() {
        GameManager* game = GameManager::getInstance();
        std::vector<engine::Vec2> feet = towerFeet();
        for (std::size_t i = 0; i < feet.size() && i < kTowerCount; ++i) {
            int type = static_cast<int>(i) % kTowerKinds;
            int grade = static_cast<int>(i) / kTowerKinds % kTowerGrades + 1;
            TowerInfo info = game->getTowerInfo(type, grade);
            TowerBase* tower = info.id > 0 ? TowerBase::create(info) : nullptr;
            if (!tower) {
                continue;
            }
            tower->setPosition(feet[i].x, feet[i].y + TowerBase::kSpotRaise);
            if (float width = tower->getContentSize().width; width > 0) {
                tower->setScale(LevelPathCodec::kCellSize / width);
            }
            TowerManager::getInstance()->addTower(tower);
        }
    }

    void keepMonstersComing() {
        if (liveMonsters() >= kLiveMonsters) {
            return;
        }
        const MonsterInfo& kind = kinds_[static_cast<std::size_t>(spawned_) % kinds_.size()];
        int path = static_cast<int>(spawned_ % 2) + 1;
        ++spawned_;
        MonsterBase* monster = MonsterBase::create(kind);
        if (!monster) {
            return;
        }
        monster->setPathEntry(path);
        monster->setMonsterValue(kMonsterHp, 0);
        monster->setScale(monster->getIsBoss() ? kBossScale : kMonsterScale);
        MonsterMove* mover = MonsterMove::create();
        spawner_->addChild(mover);
        MonsterManager::getInstance()->addMonster(monster);
        mover->startMove(monster);
    }

    engine::testing::Harness harness_;
    std::unique_ptr<engine::SdlBackend> window_;
    std::string problem_;
    int levelNum_ = 0;
    long spawned_ = 0;
    MonsterList kinds_;
    MapLayer* map_ = nullptr;          // a child of the scene
    engine::Node* spawner_ = nullptr;  // a child of the scene
};

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

template <typename Frame>
void timeFrames(benchmark::State& state, RenderedBattle& battle, Frame frame) {
    std::vector<double> milliseconds;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        frame();
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        milliseconds.push_back(took.count());
        state.SetIterationTime(took.count() / 1000.0);
        battle.dropRecordings();
    }
    state.counters["median_ms"] = median(milliseconds);
    state.counters["draw_calls"] = battle.drawCalls();
    state.counters["monsters"] = RenderedBattle::liveMonsters();
    state.counters["towers"] =
        static_cast<double>(TowerManager::getInstance()->getTowerVec().size());
    state.counters["level"] = battle.levelNum();
}

template <typename Run>
void withBattle(benchmark::State& state, Run run) {
    RenderedBattle battle;
    if (battle.problem().empty()) {
        battle.warmUp();
    }
    if (!battle.problem().empty()) {
        state.SkipWithError(battle.problem().c_str());
        return;
    }
    run(battle);
}

void BM_DrawHeavyBattle(benchmark::State& state) {
    withBattle(state, [&](RenderedBattle& battle) {
        timeFrames(state, battle, [&] { battle.drawFrame(); });
    });
}

void BM_HeavyBattleFrame(benchmark::State& state) {
    withBattle(state, [&](RenderedBattle& battle) {
        timeFrames(state, battle, [] { engine::Director::getInstance().mainLoop(kFrame); });
    });
}

BENCHMARK(BM_DrawHeavyBattle)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);
BENCHMARK(BM_HeavyBattleFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
