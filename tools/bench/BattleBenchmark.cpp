// A heavy battle, headless: the two-path level of the shipped data with the most building spots,
// 300 monsters walking both paths and 60 towers of every kind and grade firing at them. One
// benchmark iteration is one 1/60 s frame of the director's main loop.
//
// BM_HeavyBattleUpdate runs frames as a headless run does, without drawing; its counter
// "battle_s_per_wall_s" is the battle time simulated per second of wall time, "live_actions" the
// actions running at the end, "allocations_per_frame" what a frame allocates through operator
// new in our code (see AllocationCounter), "state_checksum" a checksum of where every monster and
// shot stands and of the monsters' health at the end, equal between builds that play the battle
// alike. BM_HeavyBattleDrawingVisit times the drawing visit alone, on the headless renderer with
// recording off, and counts the nodes it visited and drew, culled as the window culls.
// BM_HeavyBattleFrameDrawn is a whole frame with that drawing, as before headless runs stopped
// drawing. BM_UpdateByMonsters/N is the update with N monsters and 60 towers.
//
// Every run starts from a fresh battle just warmed up and times the same 3600 frames, so runs,
// builds and profiles compare frame for frame. HEARTHWARD_BENCH_REPETITIONS sets the number of
// runs (9). Under callgrind, --toggle-collect='*timedUpdateFrame*' (or '*timedDrawingVisit*')
// keeps only the timed frames in the profile.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSingletons.h"
#include "battle/BulletBase.h"
#include "battle/BulletManager.h"
#include "battle/FrameNaming.h"
#include "battle/GameManager.h"
#include "battle/LevelPathCodec.h"
#include "battle/MonsterBase.h"
#include "battle/MonsterManager.h"
#include "battle/TowerManager.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture.h"
#include "engine/backend/headless/HeadlessRenderer.h"
#include "engine/base/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/testing/Harness.h"
#include "storage/DBDataAccess.h"
#include "storage/DBUtil.h"
#include "storage/UserDefaultUtil.h"
#include "tools/bench/AllocationCounter.h"
#include "tools/bench/HeavyBattleStage.h"
#include "util/Config.h"

namespace {

constexpr int kMonsterReward = 10;
// The timed frames start once the first monster has reached the base and been replaced: the
// battle's steady state, with full paths, bullets in flight, slowed and poisoned monsters.
constexpr int kMaxWarmUpSeconds = 600;
constexpr float kFrame = engine::testing::Harness::kFrame;

// The battle scene as the game assembles it, on the shipped database, with pictures of the
// sizes the generated sheets give them (the pixels do not matter to a headless frame).
class HeavyBattle {
public:
    explicit HeavyBattle(int liveMonsters) : stage_(liveMonsters) {
        GameSingletons::reset();
        if (!openShippedData()) {
            problem_ = "no shipped database at " HEARTHWARD_RES_DIR "/game.db";
            return;
        }
        if (!chooseTwoPathLevel()) {
            problem_ = "the shipped data has no level with two monster paths";
            return;
        }
        addPictures();
        stage_.build(kMonsterReward, [this] { countRecordedOutput(); });
        harness_.backend().getHeadlessRenderer().setRecording(false);
        // Timed as the window draws: without the tests' check of the cached subtree boxes.
        harness_.backend().getHeadlessRenderer().setCheckingSubtreeBoxes(false);
        harness_.backend().setDrawing(false);
        harness_.step();
        stage_.placeTowers();
        if (HeavyBattleStage::placedTowers() != HeavyBattleStage::kTowerCount) {
            problem_ = "fewer than 60 towers could be placed";
        }
    }

    ~HeavyBattle() {
        GameManager::getInstance()->setLevelCounters(nullptr);
        engine::Director::getInstance().reset();
        GameSingletons::reset();
        auto& cache = engine::SpriteFrameCache::getInstance();
        for (const std::string& name : frameNames_) {
            cache.removeSpriteFrameByName(name);
        }
        DBUtil::getInstance()->closeDB();
    }

    HeavyBattle(const HeavyBattle&) = delete;
    HeavyBattle& operator=(const HeavyBattle&) = delete;

    // Empty when the battle is staged as asked.
    const std::string& problem() const { return problem_; }

    void warmUp() {
        for (int second = 0; second < kMaxWarmUpSeconds && !isSteady(); ++second) {
            harness_.advance(1);
        }
        if (!isSteady()) {
            problem_ = "the paths do not hold " + std::to_string(stage_.liveMonsterGoal()) +
                       " walking monsters (" + std::to_string(liveMonsters()) +
                       " after the warm-up)";
        }
        countRecordedOutput();
    }

    static int liveMonsters() { return HeavyBattleStage::liveMonsters(); }
    static int liveBullets() {
        return static_cast<int>(BulletManager::getInstance()->getBulletVec().size());
    }
    int levelNum() const { return levelNum_; }
    static int spotCount() {
        return static_cast<int>(GameManager::getInstance()->getTowerRectVec().size());
    }
    // Each distinct log line the battle wrote, in order of first appearance.
    const std::vector<std::string>& distinctLogLines() const { return firstLogLines_; }
    engine::testing::Harness& harness() { return harness_; }
    // Tower shots so far, as their fire sounds tell.
    long shots() const { return shots_; }
    // Monsters sent onto the paths so far; beyond the first 300, each one replaces one that
    // reached the base.
    long spawned() const { return stage_.spawned(); }

    // The recording services keep every sound and log line; a long run would only grow them, so
    // they are counted and let go.
    void countRecordedOutput() {
        for (const auto& effect : harness_.audio().playedEffects) {
            shots_ += isFireSound(effect.path) ? 1 : 0;
        }
        harness_.audio().playedEffects.clear();
        for (const std::string& line : harness_.logLines()) {
            if (loggedOnce_.insert(line).second) {
                firstLogLines_.push_back(line);
            }
        }
        harness_.clearLog();
    }

private:
    bool isSteady() const {
        return spawned() > stage_.liveMonsterGoal() && liveMonsters() == stage_.liveMonsterGoal();
    }

    static bool isFireSound(const std::string& file) {
        for (const char* fire : {SOUND_FILE_TOWER_ARROW, SOUND_FILE_TOWER_TURRET,
                                 SOUND_FILE_TOWER_THUNDER, SOUND_FILE_TOWER_VENOM}) {
            if (file == fire) {
                return true;
            }
        }
        return false;
    }

    bool openShippedData() {
        std::error_code failed;
        std::filesystem::copy_file(HEARTHWARD_RES_DIR "/game.db",
                                   harness_.resourceRoot() + "game.db", failed);
        if (failed) {
            return false;
        }
        DBUtil::getInstance()->initDB();
        UserDefaultUtil::init();
        return true;
    }

    bool chooseTwoPathLevel() {
        levelNum_ = HeavyBattleStage::loadTwoPathLevel();
        return levelNum_ > 0;
    }

    // The map picture is as tall as the grid rows the level names, as the generated maps are.
    static float mapHeightFor(const LevelInfo& level) {
        const LevelPathCodec tall(engine::Size(visibleWidth(), 100000));
        int lastRow = 1;
        for (const std::string& text : {level.monsterPath1, level.monsterPath2}) {
            for (const auto& cell : tall.decodePath(text).cells) {
                lastRow = std::max(lastRow, cell.row);
            }
        }
        for (const auto& cell : tall.decodeSpots(level.towerPath).cells) {
            lastRow = std::max(lastRow, cell.row);
        }
        const float needed =
            static_cast<float>(lastRow) * LevelPathCodec::kCellSize + LevelPathCodec::kGridTop;
        return std::ceil(needed / LevelPathCodec::kCellSize) * LevelPathCodec::kCellSize;
    }

    static float visibleWidth() { return engine::Director::getInstance().getVisibleSize().width; }

    void addFrame(const std::string& name, engine::Size points) {
        if (!texture_) {
            texture_ = engine::Texture::create(engine::Image{1, 1, {255, 255, 255, 255}});
        }
        const float pixelsPerPoint = engine::Director::getInstance().getContentScaleFactor();
        auto* frame = engine::SpriteFrame::create(
            texture_.get(), {0, 0, 1, 1}, false, {},
            {points.width * pixelsPerPoint, points.height * pixelsPerPoint});
        engine::SpriteFrameCache::getInstance().addSpriteFrame(frame, name);
        frameNames_.push_back(name);
    }

    void addFrames(const std::vector<std::string>& names, engine::Size points) {
        for (const std::string& name : names) {
            addFrame(name, points);
        }
    }

    void addPictures() {
        const GameManager* game = GameManager::getInstance();
        const LevelInfo level = game->getCurrLevelInfo();
        addFrame(level.levelBgimage, {visibleWidth(), mapHeightFor(level)});
        addBattlePictures();
        addHudPictures();
        for (const MonsterInfo& kind : game->getCurrMonsterList()) {
            const float side = kind.isBoss != 0 ? 120.0f : 72.0f;
            addFrames(FrameNaming::frameNames(kind.monsterImage, kind.monsterImageNum),
                      {side, side});
        }
        for (int type = 0; type < HeavyBattleStage::kTowerKinds; ++type) {
            for (int grade = 1; grade <= HeavyBattleStage::kTowerGrades; ++grade) {
                addTowerPictures(game->getTowerInfo(type, grade));
            }
        }
    }

    void addTowerPictures(const TowerInfo& tower) {
        static const engine::Size kBulletSizes[] = {{46, 12}, {22, 22}, {26, 140}, {30, 20}};
        static const engine::Size kHitSizes[] = {{50, 50}, {70, 70}, {60, 60}, {60, 60}};
        const auto type = static_cast<std::size_t>(std::clamp(tower.towerType, 0, 3));
        addFrames(FrameNaming::frameNames(tower.towerImage, tower.towerImageNum),
                  {90, 112 + 4.0f * static_cast<float>(tower.towerGrade)});
        addFrames(FrameNaming::frameNames(tower.bulletImage, tower.bulletImageNum),
                  kBulletSizes[type]);
        addFrames(FrameNaming::frameNames(tower.bulletHitimage, tower.bulletHitimageNum),
                  kHitSizes[type]);
    }

    void addBattlePictures() {
        addFrame("home_blood_bg.png", {56, 10});
        addFrame("home_blood_volume.png", {52, 6});
        addFrame("home_getgold.png", {74, 36});
        addFrames({"home_warning_1.png", "home_warning_2.png"}, {120, 120});
        addFrames({"home_monster_leftsign.png", "home_monster_rightsign.png",
                   "home_monster_topsign.png", "home_monster_bottomsign.png"},
                  {56, 56});
        addFrames({"home_monsterdead_1.png", "home_monsterdead_2.png", "home_monsterdead_3.png"},
                  {90, 90});
        addFrames({"home_tower_up_1.png", "home_tower_up_2.png"}, {30, 36});
        addFrame("home_build_bg.png", {196, 196});
        addFrames({"home_tower_add_1.png", "home_tower_add_2.png"}, {64, 64});
        for (const char* button : {"home_archer", "home_turret", "home_thunder", "home_venom"}) {
            for (const char* state : {".png", "_on.png", "_disabled.png"}) {
                addFrame(std::string(button) + state, {78, 78});
            }
        }
        addFrames({"home_upgrade.png", "home_upgrade_on.png", "home_upgrade_disabled.png",
                   "home_upgrade_lock_en.png", "home_upgrade_disabled_max_en.png",
                   "home_sellout.png", "home_sellout_on.png"},
                  {80, 80});
        addFrame("home_tower_range.png", {400, 400});
        addFrame("home_tower_target.png", {84, 84});
        addFrame("home_prohibit.png", {64, 64});
    }

    void addHudPictures() {
        addFrame("home_bar_lefttop.png", {300, 64});
        addFrame("home_bar_righttop.png", {420, 64});
        addFrame("home_bar_leftbottom.png", {330, 96});
        addFrames({"home_life.png", "home_gold.png"}, {128, 46});
        addFrame("home_batch.png", {150, 46});
        addFrames(
            {"home_pause.png", "home_pause_on.png", "home_setting.png", "home_setting_on.png"},
            {60, 60});
        addFrames({"home_ice.png", "home_ice_on.png", "home_bomb.png", "home_bomb_on.png",
                   "home_bomb_cancel.png", "home_bomb_cancel_on.png", "home_nbomb.png",
                   "home_nbomb_on.png"},
                  {80, 80});
        addFrames({"home_extra_num.png", "home_extra_add.png"}, {40, 40});
    }

    engine::testing::Harness harness_;
    HeavyBattleStage stage_;
    std::string problem_;
    int levelNum_ = 0;
    long shots_ = 0;
    engine::RefPtr<engine::Texture> texture_;
    std::vector<std::string> frameNames_;
    std::set<std::string> loggedOnce_;
    std::vector<std::string> firstLogLines_;
};

// Each run (each repetition) starts from a fresh battle just warmed up, so that every figure is
// taken at the same point of the battle.
std::unique_ptr<HeavyBattle> warmedBattle;

HeavyBattle* warmBattle(benchmark::State& state, int liveMonsters) {
    warmedBattle.reset();
    warmedBattle = std::make_unique<HeavyBattle>(liveMonsters);
    if (warmedBattle->problem().empty()) {
        warmedBattle->warmUp();
    }
    if (!warmedBattle->problem().empty()) {
        state.SkipWithError(warmedBattle->problem().c_str());
        return nullptr;
    }
    return warmedBattle.get();
}

// One frame of the main loop, drawn or not as the backend is set.
[[gnu::noinline]] void timedUpdateFrame(engine::Director& director) {
    director.mainLoop(kFrame);
}

[[gnu::noinline]] void timedDrawingVisit(engine::Director& director,
                                         engine::HeadlessRenderer& renderer) {
    renderer.beginFrame();
    director.visitRunningScene(renderer);
    renderer.endFrame();
}

// FNV-1a over the bits of each value, folded to 24 bits so that the counter holds it exactly.
class StateChecksum {
public:
    void add(float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        add(bits);
    }
    void add(uint32_t value) {
        for (int byte = 0; byte < 4; ++byte) {
            hash_ = (hash_ ^ ((value >> (8 * byte)) & 0xffu)) * 16777619u;
        }
    }
    double value() const { return static_cast<double>((hash_ >> 24) ^ (hash_ & 0xffffffu)); }

private:
    uint32_t hash_ = 2166136261u;
};

double battleStateChecksum() {
    StateChecksum sum;
    for (const auto& monster : MonsterManager::getInstance()->getMonsterVec()) {
        sum.add(monster->getPositionX());
        sum.add(monster->getPositionY());
        sum.add(static_cast<uint32_t>(monster->getMonsterHp()));
    }
    for (const auto& bullet : BulletManager::getInstance()->getBulletVec()) {
        sum.add(bullet->getPositionX());
        sum.add(bullet->getPositionY());
    }
    return sum.value();
}

void reportBattle(benchmark::State& state, HeavyBattle& battle, double wallSeconds,
                  long shotsBefore, long spawnedBefore, std::size_t allocations) {
    battle.countRecordedOutput();
    const double battleSeconds = static_cast<double>(state.iterations()) * kFrame;
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["battle_s_per_wall_s"] = battleSeconds / wallSeconds;
    state.counters["shots_per_battle_s"] =
        static_cast<double>(battle.shots() - shotsBefore) / battleSeconds;
    state.counters["arrivals_per_battle_s"] =
        static_cast<double>(battle.spawned() - spawnedBefore) / battleSeconds;
    state.counters["monsters"] = HeavyBattle::liveMonsters();
    state.counters["bullets"] = HeavyBattle::liveBullets();
    state.counters["towers"] =
        static_cast<double>(TowerManager::getInstance()->getTowerVec().size());
    state.counters["live_actions"] = static_cast<double>(
        engine::Director::getInstance().getActionManager().getNumberOfRunningActions());
    state.counters["state_checksum"] = battleStateChecksum();
    state.counters["level"] = battle.levelNum();
    state.counters["spots"] = battle.spotCount();
    state.counters["log_lines"] = static_cast<double>(battle.distinctLogLines().size());
    for (const std::string& line : battle.distinctLogLines()) {
        std::fprintf(stderr, "The battle logged: %s\n", line.c_str());
    }
}

template <typename Frame>
void runFrames(benchmark::State& state, int liveMonsters, Frame frame) {
    HeavyBattle* battle = warmBattle(state, liveMonsters);
    if (!battle) {
        return;
    }
    const long shotsBefore = battle->shots();
    const long spawnedBefore = battle->spawned();
    const std::size_t allocationsBefore = AllocationCounter::allocations();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame(*battle);
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    reportBattle(state, *battle, wall.count(), shotsBefore, spawnedBefore,
                 AllocationCounter::allocations() - allocationsBefore);
}

void BM_HeavyBattleUpdate(benchmark::State& state) {
    runFrames(state, HeavyBattleStage::kLiveMonsters,
              [](HeavyBattle&) { timedUpdateFrame(engine::Director::getInstance()); });
}

void BM_UpdateByMonsters(benchmark::State& state) {
    runFrames(state, static_cast<int>(state.range(0)),
              [](HeavyBattle&) { timedUpdateFrame(engine::Director::getInstance()); });
}

void BM_HeavyBattleFrameDrawn(benchmark::State& state) {
    runFrames(state, HeavyBattleStage::kLiveMonsters, [](HeavyBattle& battle) {
        battle.harness().backend().setDrawing(true);
        timedUpdateFrame(engine::Director::getInstance());
        battle.harness().backend().setDrawing(false);
    });
}

void BM_HeavyBattleDrawingVisit(benchmark::State& state) {
    HeavyBattle* battle = warmBattle(state, HeavyBattleStage::kLiveMonsters);
    if (!battle) {
        return;
    }
    engine::Director& director = engine::Director::getInstance();
    engine::HeadlessRenderer& renderer = battle->harness().backend().getHeadlessRenderer();
    for (auto _ : state) {
        timedDrawingVisit(director, renderer);
    }
    const engine::DrawCounts& counts = renderer.getDrawCounts();
    state.counters["nodes_visited"] = counts.nodesVisited;
    state.counters["nodes_drawn"] =
        static_cast<double>(renderer.submittedQuads() + renderer.submittedTexts());
    state.counters["nodes_culled"] = counts.nodesCulled;
    state.counters["subtrees_culled"] = counts.subtreesCulled;
}

// A fixed stretch of battle per run: the same frames in every run, under a profiler too.
constexpr int kTimedFrames = 3600;

int repetitions() {
    const char* asked = std::getenv("HEARTHWARD_BENCH_REPETITIONS");
    const int count = asked ? std::atoi(asked) : 0;
    return count > 0 ? count : 9;
}

void registerBenchmarks() {
    const auto timed = [](benchmark::internal::Benchmark* bench) {
        bench->Unit(benchmark::kMicrosecond)
            ->UseRealTime()
            ->Iterations(kTimedFrames)
            ->Repetitions(repetitions())
            ->ReportAggregatesOnly(true);
    };
    timed(benchmark::RegisterBenchmark("BM_HeavyBattleUpdate", BM_HeavyBattleUpdate));
    timed(benchmark::RegisterBenchmark("BM_HeavyBattleDrawingVisit", BM_HeavyBattleDrawingVisit));
    timed(benchmark::RegisterBenchmark("BM_HeavyBattleFrameDrawn", BM_HeavyBattleFrameDrawn));
    for (int monsters : {75, 150, 300, 600, 1200, 2400}) {
        timed(benchmark::RegisterBenchmark("BM_UpdateByMonsters", BM_UpdateByMonsters)
                  ->Arg(monsters));
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    // The battle goes while the engine's singletons are still there.
    warmedBattle.reset();
    benchmark::Shutdown();
    return 0;
}
