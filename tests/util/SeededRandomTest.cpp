/*
 * Checks that SeededRandom repeats its numbers for a given seed and keeps them within the bound.
 * draws() advances the generator it is given, so successive calls read successive stretches.
 */
#include "util/SeededRandom.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

std::vector<int> draws(SeededRandom& random, int bound, int count) {
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) {
        numbers.push_back(random.nextBelow(bound));
    }
    return numbers;
}

TEST(SeededRandomTest, GivesTheReferenceSequenceOfItsMixer) {
    SeededRandom random(0);
    EXPECT_EQ(random.next(), 0xe220a8397b1dcdafULL);
    EXPECT_EQ(random.next(), 0x6e789e6aa1b965f4ULL);
    EXPECT_EQ(random.next(), 0x06c45d188009454fULL);
}

TEST(SeededRandomTest, TheSameSeedRepeatsAndAReseedStartsOver) {
    SeededRandom first(42);
    SeededRandom second(42);
    const std::vector<int> numbers = draws(first, 23, 200);
    EXPECT_EQ(draws(second, 23, 200), numbers);
    // This run continues at draw 201 instead of restarting, so it differs; only the reseed below
    // brings the first 200 back.
    EXPECT_NE(draws(second, 23, 200), numbers);
    second.reseed(42);
    EXPECT_EQ(draws(second, 23, 200), numbers);
    EXPECT_EQ(second.getSeed(), 42u);
}

TEST(SeededRandomTest, NumbersBelowTheBoundReachEveryValue) {
    SeededRandom random(7);
    std::set<int> seen;
    for (int number : draws(random, 6, 600)) {
        ASSERT_GE(number, 0);
        ASSERT_LT(number, 6);
        seen.insert(number);
    }
    EXPECT_EQ(seen.size(), 6u);
    // A bound of 1 leaves a single choice, and zero or negative bounds also give 0.
    EXPECT_EQ(random.nextBelow(1), 0);
    EXPECT_EQ(random.nextBelow(0), 0);
    EXPECT_EQ(random.nextBelow(-5), 0);
}

}  // namespace
