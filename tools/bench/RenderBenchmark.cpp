// Drawing the heavy battle in a window: the two-path level of the shipped data with the most
// building spots, drawn from the shipped sheets, with 60 towers of every kind and grade and 300
// monsters walking both paths, through the SDL renderer of a 1024 x 768 window. Run it on a
// display, e.g. xvfb-run -s "-screen 0 1280x1024x24" hearthward_bench_render.
//
// BM_DrawHeavyBattle times one frame's drawing and showing (the scene as the director draws it,
// then the present); BM_HeavyBattleFrame times a whole 1/60 s frame of the director's main loop,
// the battle's update included. BM_HeavyBattleFrameAtSpeed/K is that frame sped up to K ticks
// (the HUD's x2 and x3): K updates and one drawing, which must stay within the 16.7 ms of a
// frame for the speed-up to stay smooth. The counter "median_ms" is the median of the single
// frames.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/GameSingletons.h"
#include "battle/BulletManager.h"
#include "battle/GameManager.h"
#include "battle/MonsterManager.h"
#include "battle/TowerManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "scenes/GameHome.h"
#include "scenes/GameLoad.h"
#include "storage/DBUtil.h"
#include "storage/UserDefaultUtil.h"
#include "tools/bench/HeavyBattleStage.h"
#include "tools/shell/GameRunner.h"

namespace {

constexpr int kLiveMonsters = HeavyBattleStage::kLiveMonsters;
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
        stage_.build(0);
        harness_.step();
        stage_.placeTowers();
    }

    ~RenderedBattle() {
        GameManager::getInstance()->setLevelCounters(nullptr);
        engine::Director::getInstance().reset();
        engine::Director::getInstance().setBackend(&harness_.backend());
        GameSingletons::reset();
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
        if (HeavyBattleStage::placedTowers() < HeavyBattleStage::kTowerCount) {
            problem_ = "fewer than 60 towers could be placed";
        }
    }

    // The scene drawn and shown once, as the director's frame draws it.
    void drawFrame() {
        engine::SdlRenderer& renderer = window_->getSdlRenderer();
        renderer.beginFrame();
        engine::Director::getInstance().visitRunningScene(renderer);
        renderer.endFrame();
    }

    void dropRecordings() {
        harness_.audio().playedEffects.clear();
        harness_.clearLog();
    }

    unsigned drawCalls() const { return window_->getSdlRenderer().getBatchCount(); }
    int levelNum() const { return levelNum_; }
    static int liveMonsters() { return HeavyBattleStage::liveMonsters(); }

private:
    bool chooseLevel() {
        UserDefaultUtil::setCurrPlayPageID(GameRunner::kFirstPageId);
        UserDefaultUtil::setCurrPlayPageCode(GameRunner::kFirstPageCode);
        levelNum_ = HeavyBattleStage::loadTwoPathLevel();
        if (levelNum_ == 0) {
            return false;
        }
        UserDefaultUtil::setCurrPlayLevelID(levelNum_);
        return true;
    }

    engine::testing::Harness harness_;
    std::unique_ptr<engine::SdlBackend> window_;
    HeavyBattleStage stage_;
    std::string problem_;
    int levelNum_ = 0;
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

void BM_HeavyBattleFrameAtSpeed(benchmark::State& state) {
    withBattle(state, [&](RenderedBattle& battle) {
        engine::Director& director = engine::Director::getInstance();
        director.setTicksPerFrame(static_cast<int>(state.range(0)));
        timeFrames(state, battle, [&director] { director.mainLoop(kFrame); });
        director.setTicksPerFrame(1);
    });
}

BENCHMARK(BM_DrawHeavyBattle)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);
BENCHMARK(BM_HeavyBattleFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);
BENCHMARK(BM_HeavyBattleFrameAtSpeed)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
