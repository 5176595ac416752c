/*
 * Tests a single monster: damage and death, slowing and stopping, its picture, and the prediction
 * of where its walk will take it. doBeHurt() takes damage, slow fraction, slow seconds, stop
 * seconds and an optional source, in that order. The first fixture places monsters by hand on a
 * level without a path, so nothing moves them; the second spawns them on a short path with one
 * corner.
 */
#include "battle/MonsterBase.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "battle/DamageTally.h"
#include "battle/GameManager.h"
#include "battle/MonsterHP.h"
#include "battle/TowerKind.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "tests/battle/MonsterTestFixture.h"

namespace {

using engine::Vec2;

class MonsterBaseTest : public MonsterTestFixture {
protected:
    // A listed monster that stands where it is put: nothing walks it.
    MonsterBase* standing(int hp = 10, int reward = 25) {
        MonsterBase* monster = MonsterBase::create(kind(kSlimeId, 70));
        monster->setMonsterValue(hp, reward);
        monster->setPosition(300, 400);
        MonsterManager::getInstance()->addMonster(monster);
        return monster;
    }

    void SetUp() override {
        startBattle(levelWithPath(""));
        log.listen(GameEvents::MonsterDead::kName);
    }

    MonsterEventLog log;
};

TEST_F(MonsterBaseTest, HitLeavingOneHitPointKeepsItAliveWithItsBarShown) {
    MonsterBase* monster = standing(10);

    monster->doBeHurt({9, 0, 0, 0});

    EXPECT_FALSE(monster->getIsDead());
    EXPECT_EQ(monster->getMonsterHp(), 1);
    ASSERT_NE(monster->getMonsterHP(), nullptr);
    EXPECT_TRUE(monster->getMonsterHP()->isVisible());
    EXPECT_FLOAT_EQ(monster->getMonsterHP()->getProgressBar()->getPercentage(), 10);
    EXPECT_TRUE(log.events.empty());
}

// The damages are exact, one over and far over. The killing hit leaves the stored hit points at
// 10, and the second hit and the direct doDeadAction() find the monster dead, so three monsters
// give three events.
TEST_F(MonsterBaseTest, HitLeavingNoHitPointsKillsWithoutStoringThemAndPaysOnce) {
    for (int damage : {10, 11, 500}) {
        MonsterBase* monster = standing(10, 25);
        ASSERT_FALSE(monster->getMonsterHP()->isVisible());

        monster->doBeHurt({damage, 0, 0, 0});
        monster->doBeHurt({damage, 0, 0, 0});
        monster->doDeadAction();

        EXPECT_TRUE(monster->getIsDead()) << damage;
        EXPECT_EQ(monster->getMonsterHp(), 10) << damage;
        EXPECT_EQ(monster->getMonsterHP(), nullptr) << damage;
    }
    ASSERT_EQ(log.events.size(), 3u);
    // Raised by half the picture's height: 28 points at any display scale.
    EXPECT_EQ(log.events[0].values, (std::vector<float>{300, 414, 25}));
    ASSERT_FALSE(harness.audio().playedEffects.empty());
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(harness.audio().playedEffects.back().path.rfind("sound/monster/Monster", 0), 0u);
}

// The hit points each tower kind and the bombs took: what the monster lost, not the hit's
// size, and nothing from a monster already dead.
TEST_F(MonsterBaseTest, TheDamageTallyCountsTheHitPointsEachSourceTookAndNoOverkill) {
    // The tally belongs to the shared manager and may hold earlier damage, so a copy is taken now
    // and the difference compared; a reference would change with the hits.
    const std::array<long, DamageTally::kSources> before =
        GameManager::getInstance()->getDamageTally().all();
    MonsterBase* monster = standing(100);
    monster->doBeHurt({30, 0, 0, 0, TowerKind::kArrow});
    monster->doBeHurt({25, 0, 0, 0, TowerKind::kVenom});
    monster->doBeHurt({20, 0, 0, 0, BeHurtInfo::kFromSkill});
    // 30, 25 and 20 leave 25 of the 100, so this hit counts 25 and the one after it nothing.
    monster->doBeHurt({400, 0, 0, 0, TowerKind::kThunder});
    monster->doBeHurt({50, 0, 0, 0, TowerKind::kTurret});

    const std::array<long, DamageTally::kSources>& after =
        GameManager::getInstance()->getDamageTally().all();
    std::array<long, DamageTally::kSources> dealt{};
    for (std::size_t i = 0; i < dealt.size(); ++i) {
        dealt[i] = after[i] - before[i];
    }
    // arrow, turret, thunder, venom, bombs
    EXPECT_EQ(dealt, (std::array<long, DamageTally::kSources>{30, 0, 25, 25, 20}));
}

TEST_F(MonsterBaseTest, ALongerSlowReplacesTheOneInForceWhateverItsStrength) {
    struct Case {
        float slowLeft;
        float expectedFraction;
        float expectedDuration;
    };
    // A slow of 0.5 for 2 s meets one of 0.3 with 1, 3 and 2 s left. Only the 1 s case is
    // replaced; an equal duration keeps the old slow.
    for (const Case& c : {Case{1.0f, 0.5f, 2.0f}, Case{3.0f, 0.3f, 3.0f}, Case{2.0f, 0.3f, 2.0f}}) {
        MonsterBase* monster = standing(100);
        monster->setSlowSpeedPre(0.3f);
        monster->setSlowDuration(c.slowLeft);

        monster->doBeHurt({1, 0.5f, 2.0f, 0});

        EXPECT_FLOAT_EQ(monster->getSlowSpeedPre(), c.expectedFraction) << c.slowLeft;
        EXPECT_FLOAT_EQ(monster->getSlowDuration(), c.expectedDuration) << c.slowLeft;
    }
}

TEST_F(MonsterBaseTest, OnlyALongerStopReplacesTheStopInForce) {
    MonsterBase* monster = standing(100);
    monster->doBeHurt({0, 0, 0, 1.5f});
    monster->doBeHurt({0, 0, 0, 0.5f});
    EXPECT_FLOAT_EQ(monster->getStopDuration(), 1.5f);
}

TEST_F(MonsterBaseTest, DeathAnimationKeepsTheMonsterListedFor09Seconds) {
    MonsterBase* monster = standing(5);
    // Holds the object past its removal from the list and the layer, so that the pointer can still
    // be read.
    engine::RefPtr<MonsterBase> watched(monster);

    monster->doBeHurt({5, 0, 0, 0});
    harness.advance(0.85);
    EXPECT_TRUE(isListed(monster));
    EXPECT_EQ(monster->getParent(), monsterLayer);

    harness.advance(0.05);
    EXPECT_FALSE(isListed(monster));
    EXPECT_EQ(monster->getParent(), nullptr);
    EXPECT_EQ(monster->getSprite(), nullptr);
    EXPECT_EQ(monster->getBoundingBox().size, engine::Size());
}

// 28 points centred on (300, 400) start at (286, 386); the scale of 0.6 changes neither the box
// nor the content size.
TEST_F(MonsterBaseTest, BoundingBoxIsThePictureCentredOnThePositionAtAnyDisplayScale) {
    MonsterBase* monster = standing();
    monster->setScale(0.6f);

    EXPECT_EQ(monster->getBoundingBox(), engine::Rect(286, 386, 28, 28));
    EXPECT_EQ(monster->getContentSize(), engine::Size(28, 28));
}

// A step covers 14 points, so at speed 70 it takes 0.2 s and a picture lasts 0.6 s. Checked at
// 0.55, 0.65 and 1.25 s, the two pictures alternate.
TEST_F(MonsterBaseTest, WalkingFramesOfASpeed70KindLastThreeStepsEach) {
    MonsterBase* monster = standing();
    auto& cache = engine::SpriteFrameCache::getInstance();

    harness.advance(0.55);
    EXPECT_EQ(monster->getSprite()->getSpriteFrame(), cache.findSpriteFrame("slime_1.png"));
    harness.advance(0.1);
    EXPECT_EQ(monster->getSprite()->getSpriteFrame(), cache.findSpriteFrame("slime_2.png"));
    harness.advance(0.6);
    EXPECT_EQ(monster->getSprite()->getSpriteFrame(), cache.findSpriteFrame("slime_1.png"));
}

// The step time is 14 divided by the speed, so the floor of 1 rules out a division by zero and
// gives 14 s.
TEST_F(MonsterBaseTest, ASpeedBelowOneWalksAtOnePointPerSecond) {
    MonsterBase* monster = MonsterBase::create(kind(kSlimeId, 0));
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->getMoveSpeed(), 1);
    monster->setMoveSpeed(-5);
    EXPECT_EQ(monster->getMoveSpeed(), 1);
    EXPECT_FLOAT_EQ(monster->getStepSeconds(), 14);
}

class MonsterPredictionTest : public MonsterTestFixture {
protected:
    void SetUp() override { startBattle(levelWithPath("1,1#1,2#2,2")); }
};

// At speed 100 a step takes 0.14 s. 0.1 s holds no whole step, 0.5 s holds three (3 * 14 = 42) and
// 1.13 s holds eight.
TEST_F(MonsterPredictionTest, PredictsWholeStepsOnlyAlongThePath) {
    MonsterBase* monster = spawn(kind(kSlimeId, 100));
    ASSERT_EQ(monster->getPosition(), Vec2(50, 961));

    EXPECT_EQ(monster->getMoveDistance(0.1f), Vec2());
    EXPECT_EQ(monster->getMoveDistance(0.5f), Vec2(42, 0));
    // Six steps to the corner, one to take the next point, one down.
    EXPECT_EQ(monster->getMoveDistance(1.13f), Vec2(84, -14));
    EXPECT_FLOAT_EQ(monster->getPathRecordIndex(), 2);
}

// A huge time is cut off at the path's end, 84 right and 84 down; infinity and NaN predict no
// movement at all.
TEST_F(MonsterPredictionTest, PredictionStopsWhereThePathEnds) {
    MonsterBase* monster = spawn(kind(kSlimeId, 100));

    EXPECT_EQ(monster->getMoveDistance(1e9f), Vec2(84, -84));
    EXPECT_EQ(monster->getMoveDistance(std::numeric_limits<float>::infinity()), Vec2());
    EXPECT_EQ(monster->getMoveDistance(std::nanf("")), Vec2());
}

TEST_F(MonsterPredictionTest, FrozenOrStoppedMonstersArePredictedToStand) {
    MonsterBase* monster = spawn(kind(kSlimeId, 100));
    GameManager::getInstance()->setIsInUseIce(true);
    EXPECT_EQ(monster->getMoveDistance(0.5f), Vec2());
    GameManager::getInstance()->setIsInUseIce(false);
    // Ice is off again, so the zero below comes from the stop alone. A stop of 0.1 s cancels the
    // whole 0.5 s prediction, not just its first part.
    monster->setStopDuration(0.1f);
    EXPECT_EQ(monster->getMoveDistance(0.5f), Vec2());
}

}  // namespace
