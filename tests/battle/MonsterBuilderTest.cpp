/*
 * Tests the spawner's timing frame by frame. open() starts a battle with a list of wave entries
 * and adds a MonsterBuilder, which then acts on ticks: the first after 240 frames, later ones 90
 * frames apart. Tests step the harness through runFrames() or spawnsOver(), which keep framesRun
 * up to date so that results can be compared with tick(n). The event log supplies announcements,
 * payments and the win, and killAll() clears the map so that a waiting wave or the end of the
 * level can follow.
 */
#include "battle/MonsterBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "battle/EarlyCallBonus.h"
#include "tests/battle/MonsterTestFixture.h"
#include "ui/HomeControllerLayer.h"

namespace {

// A long path across the map, so that nothing arrives while a test watches the spawner.
constexpr const char* kLongPath = "1,1#1,12#11,12";
constexpr int kFirstTick = 240;  // 4 s of 1/60 s frames
constexpr int kTick = 90;        // 1.5 s

// An id of 0, a count of 0 or hit points of 0 would keep the entry from spawning, so tests that
// want that pass or set it themselves.
LevelMonster entry(int id, int batch, int kindId, int count, int path = 1) {
    LevelMonster wave;
    wave.id = id;
    wave.batchNum = batch;
    wave.seqId = id;
    wave.monsterId = kindId;
    wave.monsterNum = count;
    wave.monsterPath = path;
    wave.monsterHp = 10;
    wave.monsterDiemoney = 5;
    wave.status = 1;
    return wave;
}

LevelMonster twoKinds(int id, int batch, int countA, int countB) {
    LevelMonster wave = entry(id, batch, MonsterTestFixture::kSlimeId, countA);
    wave.monster2Id = MonsterTestFixture::kBossId;
    wave.monster2Num = countB;
    wave.monster2Path = 1;
    wave.monster2Hp = 10;
    return wave;
}

class MonsterBuilderTest : public MonsterTestFixture {
protected:
    void open(const LevelMonsterList& waves) {
        // At speed 14 a monster covers 14 points a second, so the 924 + 840 points of the path
        // take about two minutes, far longer than a test runs.
        startBattle(levelWithPath(kLongPath), 1000, waves,
                    {kind(kSlimeId, 14), kind(kBossId, 14, 1, 1)});
        for (const char* name :
             {GameEvents::BatchChange::kName, GameEvents::PathEntry::kName,
              GameEvents::GameStatusChange::kName, GameEvents::MonsterLastWave::kName}) {
            log.listen(name);
        }
        builder = MonsterBuilder::create();
        scene->addChild(builder);
    }

    // Monsters spawned in each frame, by frame number from now; every spawn is listed at once.
    std::map<int, int> spawnsOver(int frames) {
        std::map<int, int> spawns;
        // Marks monsters already on the map as seen, so only those added during the call are
        // counted.
        countUnseenMonsters();
        for (int frame = 1; frame <= frames; ++frame) {
            harness.step();
            ++framesRun;
            if (int fresh = countUnseenMonsters(); fresh > 0) {
                // The key is the total of frames since the test began, which is what tick(n) is
                // compared with.
                spawns[framesRun] = fresh;
            }
        }
        return spawns;
    }

    // Compares object identity and remembers what it finds, so a monster is counted only by the
    // first call that meets it.
    int countUnseenMonsters() {
        int unseen = 0;
        for (const auto& monster : MonsterManager::getInstance()->getMonsterVec()) {
            if (std::find(seen.begin(), seen.end(), monster) == seen.end()) {
                seen.push_back(monster);
                ++unseen;
            }
        }
        return unseen;
    }

    void runFrames(int frames) {
        harness.step(frames);
        framesRun += frames;
    }

    void killAll() {
        for (const auto& monster : MonsterManager::getInstance()->getMonsterVec()) {
            // The hit only starts the 0.9 s death animation; the monster leaves the list
            // afterwards, so the list does not change during this loop.
            monster->doBeHurt({1000, 0, 0, 0});
        }
    }

    // Ticks 1 to 6 fall on frames 240, 330, 420, 510, 600 and 690.
    static int tick(int n) { return kFirstTick + (n - 1) * kTick; }

    MonsterBuilder* builder = nullptr;
    // Held, so that no later monster can take the place of one already counted.
    std::vector<engine::RefPtr<MonsterBase>> seen;
    MonsterEventLog log;
    int framesRun = 0;
};

// After ticks 1 to 3, tick 4 finds nothing left to spawn and moves on, so the next entry starts at
// tick 5. Both entries belong to batch 1, so no new wave is announced.
TEST_F(MonsterBuilderTest, AnEntryOfThreeSpawnsOnThreeTicksAndTheNextEntryAfterAnEmptyOne) {
    open({entry(1, 1, kSlimeId, 3), entry(2, 1, kSlimeId, 1)});

    std::map<int, int> spawns = spawnsOver(tick(6));

    EXPECT_EQ(spawns, (std::map<int, int>{{tick(1), 1}, {tick(2), 1}, {tick(3), 1}, {tick(5), 1}}));
    EXPECT_TRUE(log.named(GameEvents::BatchChange::kName).empty());
}

// Counts 2 and 4 give two monsters on ticks 1 and 2, one on 3 and 4, an empty tick 5 and the next
// entry at 6. Its record index is 1, counted from 0.
TEST_F(MonsterBuilderTest, TwoKindsSpawnSideBySideUntilTheLargerCountPlusOne) {
    open({twoKinds(1, 1, 2, 4), entry(2, 1, kSlimeId, 1)});

    std::map<int, int> spawns = spawnsOver(tick(6));

    EXPECT_EQ(spawns, (std::map<int, int>{
                          {tick(1), 2}, {tick(2), 2}, {tick(3), 1}, {tick(4), 1}, {tick(6), 1}}));
    EXPECT_EQ(builder->getRecordIndex(), 1);
}

TEST_F(MonsterBuilderTest, BossesAndOtherMonstersAreDrawnAtTheirScales) {
    LevelMonster wave = twoKinds(1, 1, 1, 1);
    // A scale of 0 must not shrink the monster to nothing: it is still drawn at 0.6.
    wave.monsterScale = 0;
    wave.monster2Scale = 1.5f;
    open({wave});

    runFrames(tick(1));

    const auto& monsters = MonsterManager::getInstance()->getMonsterVec();
    ASSERT_EQ(monsters.size(), 2u);
    EXPECT_FLOAT_EQ(monsters[0]->getScale(), 0.6f);
    EXPECT_FLOAT_EQ(monsters[1]->getScale(), 1.2f);
}

// Tick 1 spawns, tick 2 is empty and tick 3 reaches wave 2, which waits while the monster lives.
// Killed at frame 450, it is gone by 504, so tick 4 (510) announces and tick 5 (600) spawns.
// PathEntry carries the wave number and the path type.
TEST_F(MonsterBuilderTest, ANewWaveWaitsForAClearMapAndIsAnnouncedATickBeforeItsFirstMonster) {
    open({entry(1, 1, kSlimeId, 1), entry(2, 2, kSlimeId, 1, 1)});
    runFrames(tick(3) + 30);  // the new wave has been reached at tick 3
    EXPECT_TRUE(log.named(GameEvents::BatchChange::kName).empty());

    killAll();  // gone 0.9 s later, before tick 4
    std::map<int, int> spawns = spawnsOver(tick(6) - framesRun);

    std::vector<RecordedEvent> batches = log.named(GameEvents::BatchChange::kName);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_NEAR(batches[0].time, tick(4) / 60.0, 1e-3);
    EXPECT_EQ(batches[0].values, std::vector<float>{2});
    std::vector<RecordedEvent> entries = log.named(GameEvents::PathEntry::kName);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].values, (std::vector<float>{2, 1}));
    EXPECT_EQ(spawns, (std::map<int, int>{{tick(5), 1}}));
}

// The wave waits from tick 3 (420) to frame 690, which is 270 frames or 4.5 s and pays 22 gold.
// The call announces it in that same frame, and its spawn follows on tick 7 although the older
// monster still lives.
TEST_F(MonsterBuilderTest, AWaitingWaveCalledEarlyStartsAtOnceForTheBonusOfItsWait) {
    open({entry(1, 1, kSlimeId, 1), entry(2, 2, kSlimeId, 1, 1)});
    log.listen(GameEvents::MoneyChange::kName);
    runFrames(tick(3) - 1);
    EXPECT_FALSE(builder->isNextWaveWaiting());
    runFrames(1);  // tick 3 reaches wave 2 while wave 1's monster walks
    EXPECT_TRUE(builder->isNextWaveWaiting());
    runFrames(3 * kTick);
    EXPECT_NEAR(builder->getSecondsWaited(), 4.5, 1e-3);

    GameEvents::send(GameEvents::CallNextWave{});

    EXPECT_FALSE(builder->isNextWaveWaiting());
    std::vector<RecordedEvent> gold = log.named(GameEvents::MoneyChange::kName);
    ASSERT_EQ(gold.size(), 1u);
    EXPECT_EQ(gold[0].values, std::vector<float>{static_cast<float>(EarlyCallBonus::forWait(4.5))});
    std::vector<RecordedEvent> batches = log.named(GameEvents::BatchChange::kName);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_NEAR(batches[0].time, tick(6) / 60.0, 1e-3);
    EXPECT_EQ(batches[0].values, std::vector<float>{2});
    // The next tick brings wave 2's first monster beside wave 1's, which still walks.
    EXPECT_EQ(spawnsOver(kTick), (std::map<int, int>{{tick(7), 1}}));
    EXPECT_EQ(MonsterManager::getInstance()->getMonsterVec().size(), 2u);

    // Nothing waits any more: a second call pays nothing.
    EXPECT_EQ(builder->callNextWaveEarly(), 0);
    EXPECT_EQ(log.named(GameEvents::MoneyChange::kName).size(), 1u);
}

// At tick 2 the first wave has one of its three monsters left, so wave 2 is not waiting yet; the
// ignored call must not disturb the spawn at tick 3.
TEST_F(MonsterBuilderTest, ACallWithNoWaveWaitingDoesNothing) {
    open({entry(1, 1, kSlimeId, 3), entry(2, 2, kSlimeId, 1)});
    log.listen(GameEvents::MoneyChange::kName);
    runFrames(tick(2));  // wave 1 still spawning

    GameEvents::send(GameEvents::CallNextWave{});

    EXPECT_TRUE(log.named(GameEvents::MoneyChange::kName).empty());
    EXPECT_TRUE(log.named(GameEvents::BatchChange::kName).empty());
    EXPECT_EQ(spawnsOver(kTick), (std::map<int, int>{{tick(3), 1}}));
}

TEST_F(MonsterBuilderTest, TheLevelsLastWaveIsAnnouncedAsSuchBeforeItsNumber) {
    open({entry(1, 1, kSlimeId, 1), entry(2, 2, kSlimeId, 1)});
    LevelInfo level = GameManager::getInstance()->getCurrLevelInfo();
    // The total of 2 is what makes wave 2 the last one.
    level.monsterTotalbatch = 2;
    GameManager::getInstance()->setCurrLevelInfo(level);
    HomeControllerLayer* hud = HomeControllerLayer::create();
    scene->addChild(hud);
    GameManager::getInstance()->setLevelCounters(hud);

    runFrames(tick(3));
    killAll();
    runFrames(tick(4) + 1 - framesRun);

    std::vector<std::string> names;
    for (const RecordedEvent& event : log.events) {
        names.push_back(event.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{GameEvents::MonsterLastWave::kName,
                                               GameEvents::BatchChange::kName,
                                               GameEvents::PathEntry::kName}));
    EXPECT_EQ(hud->getCurrBatch(), 2);
}

TEST_F(MonsterBuilderTest, AMonsterInItsDeathAnimationStillHoldsBackTheNextWave) {
    open({entry(1, 1, kSlimeId, 1), entry(2, 2, kSlimeId, 1)});
    // Frame 558 plus the 54 frames of dying is 612, past tick 5 at 600, so the wave has to wait
    // for tick 6.
    runFrames(tick(5) - 42);  // 0.7 s before tick 5

    killAll();  // still dying at tick 5
    runFrames(tick(6) + 1 - framesRun);

    std::vector<RecordedEvent> batches = log.named(GameEvents::BatchChange::kName);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_NEAR(batches[0].time, tick(6) / 60.0, 1e-3);
}

// Ice starts 30 frames after tick 1 and lasts 180. The clock resumes with 60 of its 90 frames to
// go, so the second monster comes at 450 + 60 = 510, which is tick 4; a running clock would have
// spawned at ticks 2 and 3.
TEST_F(MonsterBuilderTest, IceStopsTheSpawnClockAndTheWaveTimer) {
    open({entry(1, 1, kSlimeId, 3)});
    runFrames(tick(1) + 30);
    GameManager::getInstance()->setIsInUseIce(true);

    std::map<int, int> frozen = spawnsOver(tick(3) + 30 - framesRun);
    GameManager::getInstance()->setIsInUseIce(false);
    std::map<int, int> thawed = spawnsOver(kTick);

    EXPECT_TRUE(frozen.empty());
    EXPECT_EQ(thawed, (std::map<int, int>{{tick(4), 1}}));
    EXPECT_EQ(builder->getSeqMonsterNum(), 2);
}

// Tick 1 spawns, tick 2 leaves the entry, and tick 3 finds the list finished and turns on the end
// check. Three seconds with the monster alive bring no win; after its death one status of 1 is
// sent and the check is off again, so the win is not repeated.
TEST_F(MonsterBuilderTest, TheLevelIsWonOnceTheLastEntryIsSpawnedAndTheMapIsClear) {
    open({entry(1, 1, kSlimeId, 1)});
    runFrames(tick(3) + 5);  // spawned, left, and the end check switched on
    EXPECT_TRUE(builder->getIsEndBuilder());
    EXPECT_TRUE(MonsterManager::getInstance()->getIsOpenCheckGameEnd());
    runFrames(180);
    EXPECT_TRUE(log.named(GameEvents::GameStatusChange::kName).empty());

    killAll();
    runFrames(180);

    std::vector<RecordedEvent> status = log.named(GameEvents::GameStatusChange::kName);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].values, std::vector<float>{1});
    EXPECT_FALSE(MonsterManager::getInstance()->getIsOpenCheckGameEnd());
}

TEST_F(MonsterBuilderTest, ALevelWithoutWavesStopsSpawningAndNeverEnds) {
    open({});
    runFrames(tick(4));

    EXPECT_TRUE(builder->getIsEndBuilder());
    EXPECT_TRUE(log.events.empty());
}

// Five bad entries use up one tick each, so the good one spawns at tick 6. They are left rather
// than retried; otherwise the end of the list, and so the win, would not be reached.
TEST_F(MonsterBuilderTest, EntriesThatCannotSpawnAreLoggedOnceAndLeftSoTheLevelCanEnd) {
    LevelMonster noId = entry(0, 1, kSlimeId, 1);
    LevelMonster unknownKind = entry(3, 1, 99, 1);
    LevelMonster badPath = entry(4, 1, kSlimeId, 1, 3);
    LevelMonster missingPath = entry(5, 1, kSlimeId, 1, 2);  // the level has no path 2
    LevelMonster noCount = entry(6, 1, kSlimeId, 0);
    open({noId, unknownKind, badPath, missingPath, noCount, entry(7, 1, kSlimeId, 1)});

    std::map<int, int> spawns = spawnsOver(tick(8));
    killAll();
    runFrames(180);

    EXPECT_EQ(spawns, (std::map<int, int>{{tick(6), 1}}));
    int skipped = 0;
    for (const std::string& line : harness.logLines()) {
        skipped += line.find("is skipped") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(skipped, 5);
    EXPECT_EQ(log.named(GameEvents::GameStatusChange::kName).size(), 1u);
}

// The first entry has no usable kind and is skipped at tick 1. The second keeps its slimes, which
// spawn at ticks 2 and 3, and drops the boss, logged once though the entry runs for two ticks.
// Hence two lines about hit points and one about skipping.
TEST_F(MonsterBuilderTest, AKindWithoutHitPointsIsLeftOutAndLoggedOnce) {
    LevelMonster noHitPoints = entry(1, 1, kSlimeId, 1);
    noHitPoints.monsterHp = 0;
    LevelMonster oneKindWithout = twoKinds(2, 1, 2, 1);
    oneKindWithout.monster2Hp = -5;
    open({noHitPoints, oneKindWithout});

    std::map<int, int> spawns = spawnsOver(tick(6));
    for (const auto& monster : MonsterManager::getInstance()->getMonsterVec()) {
        EXPECT_EQ(monster->getCurrMonsterInfo().id, kSlimeId);
    }
    killAll();
    runFrames(180);

    EXPECT_EQ(spawns, (std::map<int, int>{{tick(2), 1}, {tick(3), 1}}));
    int withoutHitPoints = 0;
    int skipped = 0;
    for (const std::string& line : harness.logLines()) {
        withoutHitPoints += line.find("no hit points") != std::string::npos ? 1 : 0;
        skipped += line.find("is skipped") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(withoutHitPoints, 2);
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(log.named(GameEvents::GameStatusChange::kName).size(), 1u);
}

// If the monster started walking before it was listed, its removal would come first and the later
// listing would leave it there for good, so the level could not be won.
TEST_F(MonsterBuilderTest, AMonsterThatArrivesAtOnceIsListedFirstSoItLeavesTheList) {
    // The path's end is its own start: the monster is through as soon as it appears.
    LevelInfo level = levelWithPath("1,1#1,2#1,1");
    startBattle(level, 1000, {entry(1, 1, kSlimeId, 1)}, {kind(kSlimeId, 14)});
    log.listen(GameEvents::GameStatusChange::kName);
    log.listen(GameEvents::LifeChange::kName);
    builder = MonsterBuilder::create();
    scene->addChild(builder);

    runFrames(tick(4));

    EXPECT_EQ(log.named(GameEvents::LifeChange::kName).size(), 1u);
    EXPECT_TRUE(MonsterManager::getInstance()->getMonsterVec().empty());
    EXPECT_EQ(log.named(GameEvents::GameStatusChange::kName).size(), 1u);
}

TEST_F(MonsterBuilderTest, RebuildingAWaveAnnouncesItAgainAndRestartsItsFirstEntry) {
    // Wave 2 is announced at tick 4 and spawns at ticks 5 and 6; tick 8 turns on the end check.
    open({entry(1, 1, kSlimeId, 1), entry(2, 2, kSlimeId, 2)});
    runFrames(tick(3));
    killAll();
    runFrames(tick(8) + 5 - framesRun);  // wave 2 spawned and left, the end check on
    ASSERT_TRUE(builder->getIsEndBuilder());

    // What a revive does around the spawner.
    MonsterManager::getInstance()->setIsOpenCheckGameEnd(false);
    // The end check has to be off by now, as a clear map with the check on wins the level.
    MonsterManager::getInstance()->clearManager();
    builder->reBuilderWithBatchNum(2);
    const int revived = framesRun;
    // Counted after the rebuild, so the extra announcement must come from a tick: 90 frames on,
    // with spawns at 180 and 270.
    size_t batchesBefore = log.named(GameEvents::BatchChange::kName).size();
    std::map<int, int> spawns = spawnsOver(3 * kTick + 5);

    EXPECT_FALSE(builder->getIsEndBuilder());
    ASSERT_EQ(log.named(GameEvents::BatchChange::kName).size(), batchesBefore + 1);
    EXPECT_NEAR(log.named(GameEvents::BatchChange::kName).back().time, (revived + kTick) / 60.0,
                1e-3);
    EXPECT_EQ(spawns, (std::map<int, int>{{revived + 2 * kTick, 1}, {revived + 3 * kTick, 1}}));
}

// No entry has batch 5, and the builder does not fall back to batch 1, whose entry stays unspawned
// too.
TEST_F(MonsterBuilderTest, RebuildingAWaveWithoutEntriesLeavesSpawningSuspended) {
    open({entry(1, 1, kSlimeId, 1)});
    builder->reBuilderWithBatchNum(5);

    EXPECT_TRUE(builder->getIsStopBuilder());
    EXPECT_TRUE(spawnsOver(tick(3)).empty());
}

// Types 1 and 2 name a single path, 3 names both. 0 and -1 count as no path, and an entry with
// neither path gives 1.
TEST_F(MonsterBuilderTest, PathTypeOfAnEntryNamesTheWaveRoutes) {
    struct Case {
        int first;
        int second;
        int type;
    };
    for (const Case& c : {Case{1, 0, 1}, Case{2, 0, 2}, Case{1, 2, 3}, Case{0, 2, 2}, Case{0, 0, 1},
                          Case{-1, -1, 1}}) {
        LevelMonster wave;
        wave.monsterPath = c.first;
        wave.monster2Path = c.second;
        EXPECT_EQ(MonsterBuilder::getPathTypeOf(wave), c.type) << c.first << "," << c.second;
    }
}

}  // namespace
