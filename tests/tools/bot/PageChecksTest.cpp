/*
 * Builds a page of battles that passes all ten page checks and then spoils it in one way at a
 * time, expecting exactly the matching check to fail. The page is tuned close to several limits,
 * so a change to passingPage() can make a fault trip a second check or none. A last test works out
 * the median and the reference player's loss for a single level.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/bot/BalanceReport.h"
#include "tools/bot/BattleRecord.h"
#include "tools/bot/PageChecks.h"

namespace {

using Outcome = BattleRecord::Outcome;
using Records = std::vector<BattleRecord>;

constexpr int kLevels = 12;
constexpr int kMaxLife = 20;
constexpr int kWaves = 10;

BattleRecord won(int level, const std::string& strategy, int lives, int stars) {
    BattleRecord r;
    r.level = level;
    r.strategy = strategy;
    r.outcome = Outcome::Won;
    r.livesLeft = lives;
    r.maxLife = kMaxLife;
    r.stars = stars;
    r.totalWaves = kWaves;
    r.waveStarts.resize(kWaves);
    return r;
}

// Half of the waves were reached, so such a battle has a difficulty of 1 + 5/10 = 1.5, above that
// of every won battle on the page.
BattleRecord lost(int level, const std::string& strategy) {
    BattleRecord r = won(level, strategy, 0, 0);
    r.outcome = Outcome::Lost;
    r.waveStarts.resize(kWaves / 2);
    return r;
}

// A page that passes every check: the reference player three-stars everything with every kind
// standing and loses a life from level 9 on; without skills it loses level 12; three others
// win every level with fewer stars, each losing a life more per level; the novices three-star
// levels 1-4, one-star 5-8 and lose 9-12.
Records passingPage() {
    Records records;
    for (int level = 1; level <= kLevels; ++level) {
        // Levels 9 to 12 are exactly the four levels with life lost that the check demands, and
        // the share lost goes from 0 to 0.05 and stays there, so it never steps down.
        BattleRecord reference = won(level, "adaptive", level < 9 ? kMaxLife : kMaxLife - 1, 3);
        reference.towers = {{0, 3}, {1, 2}, {2, 1}, {3, 1}};
        records.push_back(reference);
        records.push_back(level == 12 ? lost(level, "adaptive-no-skills")
                                      : won(level, "adaptive-no-skills", kMaxLife, 3));
        records.push_back(won(level, "greedy", kMaxLife - level, 1));
        records.push_back(won(level, "arrow-only", kMaxLife - level, 2));
        records.push_back(won(level, "turret-only", kMaxLife - level, 1));
        for (const char* novice : {"novice-1", "novice-2", "novice-3"}) {
            records.push_back(level <= 4   ? won(level, novice, kMaxLife - level, 3)
                              : level <= 8 ? won(level, novice, kMaxLife - level, 1)
                                           : lost(level, novice));
        }
        records.push_back(lost(level, "do-nothing"));
    }
    return records;
}

// Returns a reference into the records so that a fault can change or replace one in place. A
// missing record throws, since a fault that changed nothing would otherwise go unnoticed.
BattleRecord& at(Records& records, int level, const std::string& strategy) {
    for (BattleRecord& record : records) {
        if (record.level == level && record.strategy == strategy) {
            return record;
        }
    }
    throw std::logic_error("no record of " + strategy + " on level " + std::to_string(level));
}

std::vector<bool> verdicts(const Records& records) {
    // The list of strategies is empty: the verdicts have to come from the records alone.
    const BalanceReport report(records, {});
    std::vector<bool> passed;
    for (const PageChecks::Check& check : PageChecks(report).all()) {
        passed.push_back(check.passed);
    }
    return passed;
}

// One way to spoil the passing page, applied to a fresh copy of it.
struct FaultCase {
    const char* name;
    // The place of the one check the fault must fail, in the order PageChecks lists them.
    std::size_t failing;
    std::function<void(Records&)> fault;
};

TEST(PageChecksTest, APassingPagePassesAndEachFaultFailsItsOwnCheckAlone) {
    const std::vector<bool> clean = verdicts(passingPage());
    // Asserted first, because a page that already failed a check would say nothing about the
    // faults.
    ASSERT_EQ(clean, std::vector<bool>(10, true));

    const std::vector<FaultCase> cases = {
        {"no venom in the reference builds", 0,
         [](Records& r) {
             for (int level = 1; level <= kLevels; ++level) {
                 // Takes off the last entry, kind 3, and leaves the other three kinds standing.
                 at(r, level, "adaptive").towers.pop_back();
             }
         }},
        {"only two others win level 12", 1,
         [](Records& r) { at(r, 12, "turret-only") = lost(12, "turret-only"); }},
        {"arrow-only three-stars five late levels", 2,
         [](Records& r) {
             // Five levels, one more than the four allowed. The lives stay as they were, so no
             // difficulty moves.
             for (int level = 5; level <= 9; ++level) {
                 at(r, level, "arrow-only").stars = 3;
             }
         }},
        {"the reference two-stars level 3", 3, [](Records& r) { at(r, 3, "adaptive").stars = 2; }},
        {"the reference loses life on three late levels only", 4,
         [](Records& r) {
             // Only level 9 really changes, as levels 1 to 8 are at full life already. That leaves
             // levels 10 to 12, three where four are needed.
             for (int level = 1; level <= 9; ++level) {
                 at(r, level, "adaptive").livesLeft = kMaxLife;
             }
         }},
        {"the reference wins everything without skills", 5,
         [](Records& r) {
             at(r, 12, "adaptive-no-skills") = won(12, "adaptive-no-skills", 20, 3);
         }},
        {"most novices lose level 2", 6,
         [](Records& r) {
             // Two of three seeds lost is no longer a majority. The median of level 2 stays at
             // 0.1, since among 0, 0, four times 0.1 and two times 1.5 the middle values are both
             // 0.1.
             at(r, 2, "novice-1") = lost(2, "novice-1");
             at(r, 2, "novice-2") = lost(2, "novice-2");
         }},
        {"the novices three-star the last levels", 7,
         [](Records& r) {
             // The novices' mean stars per third of the page become 3, 1 and 3, so the last step
             // rises. Their lives still fall by one per level, which keeps the median rising.
             for (int level = 9; level <= kLevels; ++level) {
                 for (const char* novice : {"novice-1", "novice-2", "novice-3"}) {
                     at(r, level, novice) = won(level, novice, kMaxLife - level, 3);
                 }
             }
         }},
        {"level 6 is easier than level 5 for most", 8,
         [](Records& r) {
             // Six of the eight playing strategies lose nothing on level 6, so its median drops to
             // 0 after 0.25 on level 5. The stars are left alone to keep the other checks passing.
             for (const char* strategy :
                  {"greedy", "arrow-only", "turret-only", "novice-1", "novice-2", "novice-3"}) {
                 at(r, 6, strategy).livesLeft = kMaxLife;
             }
         }},
        {"the reference loses less on level 10 than on level 9", 9,
         [](Records& r) { at(r, 9, "adaptive").livesLeft = kMaxLife - 2; }},
    };
    for (const FaultCase& c : cases) {
        Records records = passingPage();
        c.fault(records);
        // The whole list is compared, so a fault that also trips a neighbouring check is caught as
        // well as one that trips none.
        std::vector<bool> expected(10, true);
        expected[c.failing] = false;
        EXPECT_EQ(verdicts(records), expected) << c.name;
    }
}

TEST(PageChecksTest, TheMedianIsTheMiddleOfThePlayingStrategies) {
    const BalanceReport report(passingPage(), {});
    const PageChecks checks(report);
    // Level 10: adaptive 0.05, no-skills 0, three at 0.5 and three novices lost at 1.5.
    ASSERT_TRUE(checks.medianDifficulty(10).has_value());
    // In order the eight values are 0, 0.05, 0.5, 0.5, 0.5, 1.5, 1.5, 1.5, and the two in the
    // middle are both 0.5.
    EXPECT_DOUBLE_EQ(*checks.medianDifficulty(10), 0.5);
    EXPECT_NEAR(*checks.referenceLifeLost(10), 0.05, 1e-12);
    // The page ends at level 12, and a level without battles has no median, which is told apart
    // from a median of 0.
    EXPECT_FALSE(checks.medianDifficulty(13).has_value());
}

}  // namespace
