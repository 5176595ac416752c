/*
 * Checks that the battle hash reacts to a change in one monster's state and ignores position noise
 * far below 1/64 point. The fixture registers a single slime with the monster manager; the test
 * takes a reference hash, then for each row of a table restores the slime, confirms the reference,
 * applies one change and compares again.
 */
#include "battle/BattleStateHash.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/MonsterBase.h"
#include "battle/MonsterManager.h"
#include "tests/battle/MonsterTestFixture.h"

namespace {

class BattleStateHashTest : public MonsterTestFixture {
protected:
    void SetUp() override {
        startBattle(levelWithPath(""));
        monster = MonsterBase::create(kind(kSlimeId, 70));
        monster->setMonsterValue(10, 25);
        monster->setPosition(300, 400);
        MonsterManager::getInstance()->addMonster(monster);
    }

    MonsterBase* monster = nullptr;
};

TEST_F(BattleStateHashTest, FollowsTheBattleButNotTheLastBitsOfAPosition) {
    const std::uint64_t before = BattleStateHash::compute(0);
    EXPECT_EQ(BattleStateHash::compute(0), before);

    struct Case {
        const char* change;
        std::function<void()> apply;
        bool changesTheHash;
    };
    // In steps of 1/64 point, 300.001 is still about step 19200, while 300.03125 is exactly step
    // 19202, so the two moves sit clearly on either side of the limit.
    const Case cases[] = {
        {"a move far below 1/64 point", [this] { monster->setPosition(300.001f, 400.002f); },
         false},
        {"a move of 1/32 point", [this] { monster->setPosition(300.03125f, 400); }, true},
        {"a hit point lost", [this] { monster->setMonsterHp(9); }, true},
        {"the other path", [this] { monster->setPathEntry(2); }, true},
        {"another kind", [this] { monster->setCurrMonsterInfo(kind(kSlimeId + 1, 70)); }, true},
        // Last: the monster is not listed again.
        {"one monster fewer", [this] { MonsterManager::getInstance()->removeMonster(monster); },
         true},
    };
    for (const Case& c : cases) {
        // Undoes whatever the previous row changed, so that each row differs from the reference by
        // its own change alone.
        monster->setPosition(300, 400);
        monster->setMonsterHp(10);
        monster->setPathEntry(0);
        monster->setCurrMonsterInfo(kind(kSlimeId, 70));
        ASSERT_EQ(BattleStateHash::compute(0), before) << c.change;
        c.apply();
        EXPECT_EQ(BattleStateHash::compute(0) != before, c.changesTheHash) << c.change;
    }
    EXPECT_NE(BattleStateHash::compute(1), BattleStateHash::compute(0));
}

}  // namespace
