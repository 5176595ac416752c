/*
 * Checks a bonus of 30 that loses 2 per whole second (4.5 s gives 30 - 8 = 22) and stays within 0
 * to 30.
 */
#include "battle/EarlyCallBonus.h"

#include <gtest/gtest.h>

namespace {

TEST(EarlyCallBonusTest, TheBonusFallsByTwoGoldForEveryWholeSecondWaited) {
    const struct {
        double seconds;
        int bonus;
    } cases[] = {{-3, 30}, {0, 30}, {0.99, 30}, {1, 28}, {4.5, 22}, {14.5, 2}, {15, 0}, {120, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(EarlyCallBonus::forWait(c.seconds), c.bonus) << c.seconds << " s";
    }
}

}  // namespace
