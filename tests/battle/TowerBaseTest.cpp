/*
 * Tests how a tower picks, holds and drops its targets, when it fires, and when its upgrade marker
 * shows. Each test starts a staged battle, places a tower at a fixed point, spawns monsters at
 * offsets from it and moves the clock on. Targets change during the tower's frequent scans while
 * shots follow its slower fire interval, so most tests advance by a scan to check a target and by
 * a second or more to check shots. Shots are counted by the sound they play or by the bullets in
 * the shared bullet manager.
 */
#include "battle/TowerBase.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/BulletBase.h"
#include "battle/BulletManager.h"
#include "battle/MonsterBase.h"
#include "battle/MonsterManager.h"
#include "battle/TowerKind.h"
#include "battle/TowerManager.h"
#include "engine/scene/Sprite.h"
#include "tests/battle/TowerTestStage.h"
#include "util/Config.h"

namespace {

// Monsters are placed relative to this point, so an offset's length is directly the distance that
// the range check sees.
const engine::Vec2 kTowerAt{500, 400};

class TowerBaseTest : public ::testing::Test {
protected:
    // The stage must be started before towers or monsters are placed; subclasses that change the
    // level do so before calling this.
    void SetUp() override { stage.start(); }

    TowerBase* placeTower(int towerType, int grade = 1) {
        return stage.placeTower(TowerTestStage::towerInfo(towerType, grade), kTowerAt);
    }
    // A little more than one 0.05 s scan.
    void scan() { stage.harness().advance(0.1); }

    TowerTestStage stage;
};

struct RangeCase {
    // Distance from the tower to the monster, to be compared with a fire range of 100.
    engine::Vec2 offset;
    bool inRange;
};

class TowerRangeTest : public TowerBaseTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(TowerRangeTest, RangeIsAClosedCircleOfFireRange) {
    TowerBase* tower = placeTower(TowerKind::kArrow);
    MonsterBase* monster = stage.spawnMonster(kTowerAt + GetParam().offset);
    scan();
    // The geometric check and the outcome of a real scan are compared with the same expectation,
    // so the two cannot drift apart.
    EXPECT_EQ(tower->isInAtkTargetRange(monster->getPosition()), GetParam().inRange);
    EXPECT_EQ(tower->getAtkTargetMonster(), GetParam().inRange ? monster : nullptr);
    EXPECT_EQ(tower->getIsHaveAtkTarget(), GetParam().inRange);
}

// The offset (60, -80) lies exactly 100 away and counts as inside. The offset (-71, 71) is about
// 100.4 away and is outside, although both of its coordinates are below 100, so a square check
// would fail here.
INSTANTIATE_TEST_SUITE_P(Boundary, TowerRangeTest,
                         ::testing::Values(RangeCase{{100, 0}, true}, RangeCase{{60, -80}, true},
                                           RangeCase{{0, -100}, true},
                                           RangeCase{{100.01f, 0}, false},
                                           RangeCase{{0, 100.5f}, false},
                                           RangeCase{{-71, 71}, false}));

TEST_F(TowerBaseTest, TheFirstSpawnedMonsterIsTakenAndKeptWhileInRange) {
    TowerBase* tower = placeTower(TowerKind::kArrow);
    MonsterBase* first = stage.spawnMonster(kTowerAt + engine::Vec2(95, 0));
    // This one is nearer and a boss, yet neither counts: spawn order decides.
    MonsterBase* closer = stage.spawnMonster(kTowerAt + engine::Vec2(5, 0));
    closer->setIsBoss(true);
    scan();
    EXPECT_EQ(tower->getAtkTargetMonster(), first);

    // At a distance of 101 the held target is out of range, so the scan lets it go and takes the
    // next monster that qualifies.
    first->setPosition(kTowerAt + engine::Vec2(101, 0));
    scan();
    EXPECT_EQ(tower->getAtkTargetMonster(), closer);
    // The first monster is back in range and earlier in spawn order, which matters only to a tower
    // that holds no target.
    first->setPosition(kTowerAt + engine::Vec2(50, 0));
    scan();
    EXPECT_EQ(tower->getAtkTargetMonster(), closer) << "a held target is not swapped";
}

TEST_F(TowerBaseTest, DeadMonstersAreNeitherChosenNorFiredAt) {
    TowerBase* tower = placeTower(TowerKind::kArrow);
    MonsterBase* dying = stage.spawnMonster(kTowerAt + engine::Vec2(10, 0));
    // The dead monster is spawned first and stands closer, so it would win if the scan did not
    // skip the dead.
    dying->setIsDead(true);
    MonsterBase* living = stage.spawnMonster(kTowerAt + engine::Vec2(20, 0));
    scan();
    EXPECT_EQ(tower->getAtkTargetMonster(), living);

    living->setIsDead(true);
    stage.clearSounds();
    // A full second covers a fire interval, so a tower still holding the dead monster would have
    // shot by now.
    stage.harness().advance(1.0);
    EXPECT_EQ(stage.countPlayed(SOUND_FILE_TOWER_ARROW), 0);
    EXPECT_TRUE(BulletManager::getInstance()->getBulletVec().empty());
    EXPECT_EQ(tower->getAtkTargetMonster(), nullptr);
    EXPECT_FALSE(tower->getIsHaveAtkTarget());
}

// Which of the four flags each kind reads: the turret and the thunder tower read each other's.
struct FlagCase {
    int towerType;
    // A pointer to member, so that each case names the flag to set as data and the test body needs
    // no branch per kind.
    int MonsterInfo::*flag;
    int value;
    bool attacked;
};

class TowerAttackFlagTest : public TowerBaseTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(TowerAttackFlagTest, OnlyTheKindsOwnFlagAtOneAllowsAnAttack) {
    MonsterInfo kind = TowerTestStage::monsterKind();
    // Clearing the four flags first makes the one set on the next line the sole possible reason
    // for an attack.
    kind.arrowAttack = kind.thunderAttack = kind.turretAttack = kind.venomAttack = 0;
    kind.*GetParam().flag = GetParam().value;
    TowerBase* tower = placeTower(GetParam().towerType);
    MonsterBase* monster = stage.spawnMonster(kTowerAt + engine::Vec2(30, 0), 1000, kind);
    scan();
    EXPECT_EQ(tower->isCanAttack(monster), GetParam().attacked);
    EXPECT_EQ(tower->getAtkTargetMonster(), GetParam().attacked ? monster : nullptr);
}

// The value 2 shows that a flag must equal 1 and not merely be non-zero. Type 7 is none of the
// four kinds, so no flag lets it attack.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TowerAttackFlagTest,
    ::testing::Values(FlagCase{TowerKind::kArrow, &MonsterInfo::arrowAttack, 1, true},
                      FlagCase{TowerKind::kArrow, &MonsterInfo::arrowAttack, 2, false},
                      FlagCase{TowerKind::kTurret, &MonsterInfo::thunderAttack, 1, true},
                      FlagCase{TowerKind::kTurret, &MonsterInfo::turretAttack, 1, false},
                      FlagCase{TowerKind::kThunder, &MonsterInfo::turretAttack, 1, true},
                      FlagCase{TowerKind::kThunder, &MonsterInfo::thunderAttack, 1, false},
                      FlagCase{TowerKind::kVenom, &MonsterInfo::venomAttack, 1, true},
                      FlagCase{TowerKind::kVenom, &MonsterInfo::arrowAttack, 1, false},
                      FlagCase{7, &MonsterInfo::arrowAttack, 1, false}));

TEST_F(TowerBaseTest, VenomTowerPrefersUnslowedMonstersAndHoldsNoSlowedOne) {
    TowerBase* tower = placeTower(TowerKind::kVenom);
    MonsterBase* slowed = stage.spawnMonster(kTowerAt + engine::Vec2(10, 0));
    // The slowed monster comes first in spawn order, so picking the other one shows that the slow
    // is checked before the order.
    slowed->setSlowDuration(5);
    MonsterBase* fresh = stage.spawnMonster(kTowerAt + engine::Vec2(20, 0));
    scan();
    EXPECT_EQ(tower->getAtkTargetMonster(), fresh);

    // A held target that becomes slowed is dropped too, and with no unslowed monster left the
    // tower holds nothing.
    fresh->setSlowDuration(5);
    scan();
    EXPECT_EQ(tower->getAtkTargetMonster(), nullptr);
    stage.clearSounds();
    stage.harness().advance(1.0);
    EXPECT_EQ(stage.countPlayed(SOUND_FILE_TOWER_VENOM), 0) << "no shot while all are slowed";

    // Once the slow is over the monster can be chosen again.
    slowed->setSlowDuration(0);
    scan();
    EXPECT_EQ(tower->getAtkTargetMonster(), slowed);
}

TEST_F(TowerBaseTest, DoubleVenomTowerTakesTwoUnslowedMonsters) {
    TowerInfo info = TowerTestStage::towerInfo(TowerKind::kVenom, 1);
    // This flag gives the tower its second target slot.
    info.bulletIsdouble = 1;
    TowerBase* tower = stage.placeTower(info, kTowerAt);
    MonsterBase* first = stage.spawnMonster(kTowerAt + engine::Vec2(10, 0));
    MonsterBase* slowed = stage.spawnMonster(kTowerAt + engine::Vec2(20, 0));
    slowed->setSlowDuration(5);
    // Spawned after the slowed one, so the second slot has to skip a candidate to reach it.
    MonsterBase* second = stage.spawnMonster(kTowerAt + engine::Vec2(30, 0));
    scan();
    EXPECT_EQ(tower->getAtkTargetMonster(), first);
    EXPECT_EQ(tower->getAtkTargetMonster2(), second);
}

TEST_F(TowerBaseTest, DoubleBulletTowerFiresOneBulletPerTargetItHolds) {
    TowerInfo info = TowerTestStage::towerInfo(TowerKind::kArrow, 1);
    info.bulletIsdouble = 1;
    TowerBase* tower = stage.placeTower(info, kTowerAt);
    EXPECT_TRUE(tower->getBulletIsDouble());
    // Far enough that a bullet is still in the air 0.05 s after its shot.
    MonsterBase* first = stage.spawnMonster(kTowerAt + engine::Vec2(0, -90));
    // The first shot falls at 1.0 s, and stopping at 1.05 s catches its bullet in flight.
    stage.harness().advance(1.05);
    EXPECT_EQ(tower->getAtkTargetMonster(), first);
    EXPECT_EQ(tower->getAtkTargetMonster2(), nullptr);
    // One target held means one bullet, even for a tower that can fire two.
    ASSERT_EQ(BulletManager::getInstance()->getBulletVec().size(), 1u);

    MonsterBase* second = stage.spawnMonster(kTowerAt + engine::Vec2(90, 0));
    scan();
    EXPECT_EQ(tower->getAtkTargetMonster(), first);
    EXPECT_EQ(tower->getAtkTargetMonster2(), second);
    // The clock now stands at 1.05 + 0.1 + 0.9 = 2.05 s, just past the second shot. The first
    // bullet has landed by then, so the two in the list are the new pair, first target first.
    stage.harness().advance(0.9);
    const auto& bullets = BulletManager::getInstance()->getBulletVec();
    ASSERT_EQ(bullets.size(), 2u);
    EXPECT_EQ(bullets[0]->getTarget(), first);
    EXPECT_EQ(bullets[1]->getTarget(), second);
}

// When the first of its two targets goes, the second moves up; it is not held twice, so a lone
// monster still takes one bullet per tick.
TEST_F(TowerBaseTest, DoubleBulletTowerNeverHoldsOneMonsterAsBothTargets) {
    // Both kinds are tried, since the venom tower selects its targets with the extra rule about
    // slowed monsters.
    for (int towerType : {TowerKind::kArrow, TowerKind::kVenom}) {
        SCOPED_TRACE("tower type " + std::to_string(towerType));
        TowerInfo info = TowerTestStage::towerInfo(towerType, 1);
        info.bulletIsdouble = 1;
        TowerBase* tower = stage.placeTower(info, kTowerAt);
        MonsterBase* first = stage.spawnMonster(kTowerAt + engine::Vec2(0, -90));
        MonsterBase* second = stage.spawnMonster(kTowerAt + engine::Vec2(90, 0));
        scan();
        ASSERT_EQ(tower->getAtkTargetMonster(), first);
        ASSERT_EQ(tower->getAtkTargetMonster2(), second);

        // One scan is enough to drop the dead target; the second gives the tower the chance to
        // fill the free slot wrongly with the monster it already holds.
        first->setIsDead(true);
        scan();
        scan();
        EXPECT_EQ(tower->getAtkTargetMonster(), second);
        EXPECT_EQ(tower->getAtkTargetMonster2(), nullptr);
        EXPECT_FALSE(tower->getIsHaveAtkTarget2());

        // The empty slot must still be usable, so a newcomer has to land in it while the first
        // slot stays as it is.
        MonsterBase* third = stage.spawnMonster(kTowerAt + engine::Vec2(-90, 0));
        scan();
        EXPECT_EQ(tower->getAtkTargetMonster(), second);
        EXPECT_EQ(tower->getAtkTargetMonster2(), third);

        // The next pass places its tower and monsters at the same points, so this pass's must be
        // gone, or they would be in its scans as well.
        tower->removeFromParent();
        TowerManager::getInstance()->clearManager();
        for (MonsterBase* monster : {first, second, third}) {
            monster->setIsDead(true);
        }
        MonsterManager::getInstance()->clearManager();
    }
}

TEST_F(TowerBaseTest, FiresOncePerIntervalAndAtTheNewIntervalRightAfterAnUpgrade) {
    TowerBase* tower = placeTower(TowerKind::kArrow);
    // The large health keeps the monster alive through every shot, so the count depends on timing
    // alone.
    stage.spawnMonster(kTowerAt + engine::Vec2(0, 60), 100000);
    // With an interval of 1 s the shots fall at 1, 2 and 3 s.
    stage.harness().advance(3.05);
    EXPECT_EQ(stage.countPlayed(SOUND_FILE_TOWER_ARROW), 3);

    TowerInfo faster = TowerTestStage::towerInfo(TowerKind::kArrow, 2);
    faster.fireSpaceTimer = 500;
    tower->upgrade(faster);
    EXPECT_EQ(tower->getCurrTowerInfo(), faster);
    stage.clearSounds();
    // At 500 ms, shots at 0.5, 1.0, 1.5 and 2.0 s make four. A tower that first waited out its old
    // interval would fire at about 0.95, 1.45 and 1.95 s, just three times.
    stage.harness().advance(2.2);
    EXPECT_EQ(stage.countPlayed(SOUND_FILE_TOWER_ARROW), 4);
    EXPECT_NE(tower->getAtkTargetMonster(), nullptr) << "an upgrade keeps the target";
}

TEST_F(TowerBaseTest, StoppedTowerNeitherScansNorFires) {
    TowerBase* tower = placeTower(TowerKind::kArrow);
    // Stopping comes before the monster appears, so a target found afterwards could come only from
    // a scan that still runs.
    tower->stopFireAction();
    stage.spawnMonster(kTowerAt + engine::Vec2(0, 60));
    stage.harness().advance(2.0);
    EXPECT_EQ(tower->getAtkTargetMonster(), nullptr);
    EXPECT_EQ(stage.countPlayed(SOUND_FILE_TOWER_ARROW), 0);
}

TEST_F(TowerBaseTest, ClearTargetForgetsBothTargetsAndBeams) {
    TowerInfo info = TowerTestStage::towerInfo(TowerKind::kThunder, 1);
    info.bulletIsdouble = 1;
    TowerBase* tower = stage.placeTower(info, kTowerAt);
    stage.spawnMonster(kTowerAt + engine::Vec2(0, 60));
    stage.spawnMonster(kTowerAt + engine::Vec2(0, -60));
    // The beams come with the first shot at 1 s, so the clock has to pass it before there is
    // anything to clear.
    stage.harness().advance(1.05);
    ASSERT_NE(tower->getThunderBullet2(), nullptr);
    tower->clearTarget();
    EXPECT_EQ(tower->getAtkTargetMonster(), nullptr);
    EXPECT_EQ(tower->getAtkTargetMonster2(), nullptr);
    EXPECT_FALSE(tower->getIsHaveAtkTarget());
    EXPECT_FALSE(tower->getIsHaveAtkTarget2());
    EXPECT_EQ(tower->getThunderBullet(), nullptr);
    EXPECT_EQ(tower->getThunderBullet2(), nullptr);
}

struct MarkerCase {
    // The tower's current grade, which also sets the price of the next one.
    int grade;
    // The highest grade the level permits.
    int gradeMax;
    int money;
    bool shown;
};

class TowerUpMarkerTest : public TowerBaseTest, public ::testing::WithParamInterface<MarkerCase> {
protected:
    void SetUp() override {
        // The limit is written into the stage's level before the base SetUp starts the battle with
        // it.
        stage.level.towerGradeMax = GetParam().gradeMax;
        TowerBaseTest::SetUp();
    }
};

// A grade's upgrade costs 50 x grade.
TEST_P(TowerUpMarkerTest, ShowsOnlyAnAffordableUpgradeTheLevelAllows) {
    TowerBase* tower = placeTower(TowerKind::kArrow, GetParam().grade);
    stage.setMoney(GetParam().money);
    scan();
    ASSERT_NE(tower->getUpSprite(), nullptr);
    EXPECT_EQ(tower->getUpSprite()->isVisible(), GetParam().shown);
}

// Grade 1 costs 50 to upgrade, so 50 gold shows the marker and 49 hides it. The last case has a
// level limit of 9 and plenty of gold, but grade 5 is the top, so the marker stays hidden.
INSTANTIATE_TEST_SUITE_P(Limits, TowerUpMarkerTest,
                         ::testing::Values(MarkerCase{1, 3, 50, true}, MarkerCase{1, 3, 49, false},
                                           MarkerCase{2, 3, 100, true},
                                           MarkerCase{3, 3, 100000, false},
                                           MarkerCase{4, 5, 200, true},
                                           MarkerCase{5, 5, 100000, false},
                                           MarkerCase{5, 9, 100000, false}));

TEST_F(TowerBaseTest, UpgradeMarkerHidesAgainWhenTheGoldDrops) {
    TowerBase* tower = placeTower(TowerKind::kArrow, 1);
    stage.setMoney(50);
    scan();
    EXPECT_TRUE(tower->getUpSprite()->isVisible());
    // The marker is worked out again as the tower scans, so it follows the gold in both
    // directions.
    stage.setMoney(49);
    scan();
    EXPECT_FALSE(tower->getUpSprite()->isVisible());
}

TEST_F(TowerBaseTest, TouchRectangleIsTheScaledPictureCentredOnTheSpot) {
    TowerBase* tower = placeTower(TowerKind::kArrow);
    // The picture is 112 points wide, and 112 x 0.75 = 84, the side of a building spot.
    tower->setScale(0.75f);
    const engine::Rect box = tower->getBoundingBox();
    EXPECT_FLOAT_EQ(box.size.width, 84);
    EXPECT_FLOAT_EQ(box.size.height, 84);
    EXPECT_FLOAT_EQ(box.getMidX(), kTowerAt.x);
    // The tower stands kSpotRaise above its spot, so the box is lowered by the same amount to
    // cover the spot itself.
    EXPECT_FLOAT_EQ(box.getMidY(), kTowerAt.y - TowerBase::kSpotRaise);
}

}  // namespace
