/*
 * Checks that signed gold changes split into earned and spent totals and that battle time reads as
 * minutes and seconds.
 */
#include "battle/BattleTally.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BattleTallyTest, GainsAreEarnedLossesSpentAndTheClockRunsOnBattleTime) {
    BattleTally tally;
    tally.startClock(12.5);
    // Gains sum to 10 + 25 + 22 = 57 and losses to 100 + 160 = 260; the two are not netted.
    for (int change : {+10, -100, +25, -160, +22}) {
        tally.countGold(change);
    }
    tally.countKill();
    tally.countKill();
    tally.countLifeLost(3);
    tally.countLifeLost(-4);  // no monster gives life back
    tally.stopClock(12.5 + 75.9);

    EXPECT_EQ(tally.getGoldEarned(), 57);
    EXPECT_EQ(tally.getGoldSpent(), 260);
    EXPECT_EQ(tally.getKills(), 2);
    EXPECT_EQ(tally.getLifeLost(), 3);
    EXPECT_EQ(tally.summaryText("en"), "Killed 2  Earned 57  Spent 260\nLives lost 3  Time 1:15");
}

TEST(BattleTallyTest, TheClockReadsMinutesAndTwoDigitSeconds) {
    // Negative time reads as zero, fractions are cut, and minutes run past 59: 3725 = 62 * 60 + 5.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{-1, "0:00"}, {0, "0:00"}, {59.99, "0:59"}, {60, "1:00"}, {3725, "62:05"}};
    for (const auto& c : cases) {
        EXPECT_EQ(BattleTally::clockText(c.seconds), c.text) << c.seconds;
    }
}

}  // namespace
