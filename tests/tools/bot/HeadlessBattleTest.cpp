/*
 * Plays level 1 to the end with two strategies in child processes and checks the records they send
 * back for agreement within themselves: stars against lives, towers against damage, wave starts
 * and samples against the battle's length. A second test ends the child before it can answer and
 * expects a failed record in its place.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tools/bot/BattleJob.h"
#include "tools/bot/BattleRecord.h"
#include "tools/bot/BattleRunner.h"
#include "ui/SuccessLayer.h"

namespace {

using Outcome = BattleRecord::Outcome;

// Real battles of the shipped level 1 on the built resources, each in a child process, as the
// bot's report plays them.
TEST(HeadlessBattleTest, LevelOneIsWonByTheAdaptivePlayerAndLostByDoingNothing) {
    const std::vector<BattleJob> jobs = {{1, "adaptive"}, {1, "do-nothing"}};
    const std::vector<BattleRecord> records = BattleRunner::runInChildren(
        jobs, 2,
        [](const BattleJob& job) { return BattleRunner::playInSession(HEARTHWARD_RES_DIR, job); });
    // The records come back in the order of the jobs, so index 0 is the adaptive battle and index
    // 1 the do-nothing one. The size is asserted first because both are then indexed.
    ASSERT_EQ(records.size(), 2u);
    const BattleRecord& won = records[0];
    const BattleRecord& lost = records[1];
    ASSERT_EQ(won.outcome, Outcome::Won) << won.error;
    ASSERT_EQ(lost.outcome, Outcome::Lost) << lost.error;

    EXPECT_GT(won.towersBuilt, 0);
    EXPECT_GT(won.livesLeft, 0);
    // The stars are computed again from the lives left, so the record must agree with the game's
    // own reward rule.
    EXPECT_EQ(won.stars, SuccessLayer::rewardFor(won.livesLeft, won.maxLife).stars);
    EXPECT_EQ(won.waveStarts.size(), static_cast<std::size_t>(won.totalWaves));
    // Nothing is sold, so every tower built still stands; only kinds standing dealt damage.
    EXPECT_EQ(won.towers.size(), static_cast<std::size_t>(won.towersBuilt));
    long towerDamage = 0;
    // The damage array has five entries. Only the first four are indexed by tower kind, so the
    // loop stops there and the fifth stays out of the sum.
    for (int kind = 0; kind < 4; ++kind) {
        const bool stands = std::any_of(won.towers.begin(), won.towers.end(),
                                        [kind](const auto& tower) { return tower.kind == kind; });
        const long dealt = won.damage[static_cast<std::size_t>(kind)];
        EXPECT_TRUE(stands || dealt == 0) << kind;
        towerDamage += dealt;
    }
    EXPECT_GT(towerDamage, 0);
    // rfind with position 0 can only match at the very start, so this asks for a wave whose moves
    // begin with "built ".
    EXPECT_TRUE(
        std::any_of(won.movesByWave.begin(), won.movesByWave.end(),
                    [](const std::string& moves) { return moves.rfind("built ", 0) == 0; }));

    EXPECT_EQ(lost.towersBuilt, 0);
    EXPECT_EQ(lost.damage, (std::array<long, 5>{}));
    EXPECT_EQ(lost.livesLeft, 0);
    EXPECT_EQ(lost.stars, 0);
    // The battle must be lost before its last wave starts.
    EXPECT_LT(lost.waveStarts.size(), static_cast<std::size_t>(lost.totalWaves));

    for (const BattleRecord& record : records) {
        EXPECT_EQ(record.level, 1);
        EXPECT_EQ(record.maxLife, 20);
        ASSERT_FALSE(record.waveStarts.empty());
        // The count-down comes before the first wave; the waves follow one another.
        EXPECT_GT(record.waveStarts.front().tick, 0);
        for (std::size_t i = 1; i < record.waveStarts.size(); ++i) {
            EXPECT_GT(record.waveStarts[i].tick, record.waveStarts[i - 1].tick);
        }
        // Asserted because samples[1] is read below.
        ASSERT_GE(record.samples.size(), 2u);
        EXPECT_EQ(record.samples.front().tick, 0);
        EXPECT_EQ(record.samples.front().life, record.maxLife);
        // Samples lie 60 ticks apart from tick 0. The last one is tied to the end of the battle
        // instead, so that its life equals the final lives.
        EXPECT_EQ(record.samples[1].tick, 60);
        EXPECT_EQ(record.samples.back().tick, record.ticks);
        EXPECT_EQ(record.samples.back().life, record.livesLeft);
    }
}

TEST(HeadlessBattleTest, AChildThatDiesWithoutARecordYieldsAFailedOne) {
    // _exit ends the child at once, without running exit handlers or flushing buffers copied from
    // the parent, and without returning a record. The level and strategy checked below can thus
    // only come from the job, and the status in the error text is the 3 passed here.
    const std::vector<BattleRecord> records = BattleRunner::runInChildren(
        {{3, "greedy"}}, 1, [](const BattleJob&) -> BattleRecord { ::_exit(3); });
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].outcome, Outcome::Failed);
    EXPECT_EQ(records[0].level, 3);
    EXPECT_EQ(records[0].strategy, "greedy");
    EXPECT_EQ(records[0].error, "its process ended with status 3");
}

}  // namespace
