/*
 * Fires bullets from towers at monsters on a small stage and steps the frames until each shot has
 * ended, then checks position, damage and clean-up. Shots of most kinds are created by hand from a
 * silenced tower, while the thunder tests let the tower fire by itself and look at its lasting
 * beam. The stage supplies the layers and the clock, and BulletManager's registry shows which
 * bullets are still live. Monsters start with 1000 hit points and a hit takes 10, so the remaining
 * points tell how many hits landed.
 */
#include "battle/BulletBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/BulletBuilder.h"
#include "battle/BulletLayer.h"
#include "battle/BulletManager.h"
#include "battle/MonsterBase.h"
#include "battle/MonsterMove.h"
#include "battle/TowerBase.h"
#include "battle/TowerKind.h"
#include "engine/scene/Layer.h"
#include "tests/battle/TowerTestStage.h"

namespace {

// Shared origin of the shots. Targets are placed relative to it, so moving it also changes the
// beam start worked out by hand in the thunder test.
const engine::Vec2 kTowerAt{500, 300};
// Arrows leave the tower 33 points above it.
const engine::Vec2 kArrowMuzzle = kTowerAt + engine::Vec2(0, 33);

// The tests that expect exactly one registered bullet, or none, rely on the registry being empty
// once the stage has started.
class BulletBaseTest : public ::testing::Test {
protected:
    void SetUp() override { stage.start(); }

    // A tower that only serves as the origin of the shots the test fires.
    TowerBase* quietTower(const TowerInfo& info, const engine::Vec2& at = kTowerAt) {
        // The tower is silenced before any frame is stepped, so the damage and bullet counts come
        // from the test's own shots alone.
        TowerBase* tower = stage.placeTower(info, at);
        tower->stopFireAction();
        return tower;
    }
    TowerBase* quietTower(int towerType) {
        return quietTower(TowerTestStage::towerInfo(towerType, 1));
    }
    // Steps frame by frame until the bullet has ended, at most `seconds`.
    void runUntilEnded(BulletBase* bullet, double seconds = 2.0) {
        // The default of 2 seconds allows 120 frames. Running out of frames is not reported here,
        // so callers must check the outcome themselves.
        for (int frame = 0; frame < seconds * 60 && !bullet->getIsDead(); ++frame) {
            stage.harness().step();
        }
    }
    // Counts direct children only, not deeper descendants.
    static int childrenTagged(const engine::Node* node, int tag) {
        const auto& children = node->getChildren();
        return static_cast<int>(std::count_if(children.begin(), children.end(),
                                              [tag](const auto& c) { return c->getTag() == tag; }));
    }

    TowerTestStage stage;
};

// One tower record's attack and slow-down values, with the hit that a bullet made from them must
// carry.
struct HurtCase {
    int attackValue;
    int delaySpeedPer;
    int delaySpeedTimer;
    BeHurtInfo expected;
};

class BulletHurtInfoTest : public BulletBaseTest, public ::testing::WithParamInterface<HurtCase> {};

TEST_P(BulletHurtInfoTest, HitIsDerivedFromTheTowerRecord) {
    TowerInfo info = TowerTestStage::towerInfo(TowerKind::kVenom, 1);
    info.attackValue = GetParam().attackValue;
    info.delaySpeedPer = GetParam().delaySpeedPer;
    info.delaySpeedTimer = GetParam().delaySpeedTimer;
    // No target is needed here, since the hit is worked out from the tower record alone.
    engine::RefPtr<BulletBase> bullet = BulletBase::create(info, nullptr);
    EXPECT_EQ(bullet->getCurrBeHurtInfo(), GetParam().expected);
}

// The percentage becomes a fraction and milliseconds become seconds: 40 and 2500 give 0.4 and 2.5.
// A slow-down with no duration is dropped altogether (50 and 0 give 0 and 0), while a duration
// without a percentage is kept as 1.0.
INSTANTIATE_TEST_SUITE_P(
    Records, BulletHurtInfoTest,
    ::testing::Values(HurtCase{12, 40, 2500, {12, 0.4f, 2.5f, 0, TowerKind::kVenom}},
                      HurtCase{7, 50, 0, {7, 0, 0, 0, TowerKind::kVenom}},
                      HurtCase{3, 0, 1000, {3, 0, 1.0f, 0, TowerKind::kVenom}}));

// Horizontal offset of the target from the muzzle, signed, and whether the arrow should rise on
// its way there.
struct LobCase {
    float sideways;
    bool lobbed;
};

class ArrowLobTest : public BulletBaseTest, public ::testing::WithParamInterface<LobCase> {};

// The lob rises to three quarters of its height, 0.6 x the distance, half-way.
TEST_P(ArrowLobTest, ArrowsFarToTheSideFlyALob) {
    TowerBase* tower = quietTower(TowerKind::kArrow);
    // The target is level with the muzzle, so an arrow that flies straight never rises and its
    // expected peak is 0.
    const engine::Vec2 target = kArrowMuzzle + engine::Vec2(GetParam().sideways, 0);
    MonsterBase* monster = stage.spawnMonster(target);
    engine::RefPtr<BulletBase> bullet = BulletBuilder::createBullet(tower, monster);
    ASSERT_TRUE(bullet);
    float highest = bullet->getPositionY();
    while (!bullet->getIsDead()) {
        stage.harness().step();
        // The height is sampled only in flight, because a bullet that ends is moved onto its
        // monster and that position is not part of the curve.
        if (!bullet->getIsDead()) {
            highest = std::max(highest, bullet->getPositionY());
        }
    }
    // For a sideways distance of 84 the peak is 0.75 * 0.6 * 84 = 37.8 points above the muzzle.
    // The tolerance of half a point allows for the top falling between two frames.
    const float peak = GetParam().lobbed ? 0.75f * 0.6f * std::fabs(GetParam().sideways) : 0;
    EXPECT_NEAR(highest - kArrowMuzzle.y, peak, 0.5f);
    EXPECT_EQ(monster->getMonsterHp(), 1000 - 10);
}

// The limit lies above 83.5 and at or below 84 points, and applies to the distance on either side,
// hence the negative cases.
INSTANTIATE_TEST_SUITE_P(Sideways, ArrowLobTest,
                         ::testing::Values(LobCase{83, false}, LobCase{84, true},
                                           LobCase{-84, true}, LobCase{-83.5f, false}));

// Monsters walk right along row 5 (y = 393 on the 768-point map), from x = 50.
class WalkingTargetTest : public BulletBaseTest {
protected:
    // The path has to be in the level before the base class starts the stage.
    void SetUp() override {
        stage.level.monsterPath1 = "5,1#5,12";
        BulletBaseTest::SetUp();
    }
    MonsterBase* walkingMonster() {
        MonsterBase* monster = stage.spawnMonster({50, 393});
        // The path entry is chosen before startMove, which sets the monster walking.
        monster->setPathEntry(1);
        auto* mover = MonsterMove::create();
        stage.monsterLayer()->addChild(mover);
        mover->startMove(monster);
        return monster;
    }
};

TEST_F(WalkingTargetTest, TurretBulletFliesToWhereTheMonsterWillBe) {
    TowerBase* turret = quietTower(TowerTestStage::towerInfo(TowerKind::kTurret, 1), {200, 100});
    MonsterBase* monster = walkingMonster();
    stage.harness().advance(0.5);
    const engine::Vec2 muzzle = turret->getPosition() + engine::Vec2(0, 25);
    const engine::Vec2 now = monster->getPosition();
    // Flight time at 400 points per second: a distance of 300 would take 0.75 s. The monster's
    // expected place is its position now plus its walk during that time.
    const float seconds = muzzle.distance(now) / 400;
    const engine::Vec2 ahead = now + monster->getMoveDistance(seconds);
    // Without a clear lead, aiming at the present position would pass the checks below as well.
    ASSERT_GE(ahead.x - now.x, 28) << "the flight lasts several steps of the walk";

    engine::RefPtr<BulletBase> bullet = BulletBuilder::createBullet(turret, monster);
    engine::Vec2 lastInFlight = bullet->getPosition();
    while (!bullet->getIsDead()) {
        // Taken before each step, so after the loop it holds the last position in flight and not
        // the landing spot on the monster.
        lastInFlight = bullet->getPosition();
        stage.harness().step();
    }
    // One frame of flight covers 400 / 60 points.
    EXPECT_LE(lastInFlight.distance(ahead), 400.0f / 60 + 0.01f);
    EXPECT_GT(lastInFlight.distance(now), 28);
    EXPECT_EQ(bullet->getPosition(), monster->getPosition()) << "it lands on the monster";
    EXPECT_LE(monster->getPosition().distance(ahead), 14);
    EXPECT_EQ(monster->getMonsterHp(), 1000 - 10);
}

TEST_F(BulletBaseTest, HitLandsOnTheMonsterWhereverItHasGone) {
    TowerBase* turret = quietTower(TowerKind::kTurret);
    MonsterBase* monster = stage.spawnMonster(kTowerAt + engine::Vec2(0, 200));
    engine::RefPtr<BulletBase> bullet = BulletBuilder::createBullet(turret, monster);
    const std::size_t childrenBefore = monster->getChildrenCount();
    stage.harness().advance(0.2);
    // Moved in mid-flight: the bullet has about 175 points to cover at 400 per second, roughly
    // 0.44 s, and only 0.2 s have passed.
    monster->setPosition({900, 700});
    runUntilEnded(bullet.get());
    EXPECT_EQ(bullet->getPosition(), engine::Vec2(900, 700));
    EXPECT_EQ(monster->getMonsterHp(), 1000 - 10);
    EXPECT_EQ(monster->getChildrenCount(), childrenBefore + 1) << "the hit shows on the monster";
}

TEST_F(BulletBaseTest, FinishedBulletLeavesTheRegistryAndLetsGoOfItsTarget) {
    TowerBase* turret = quietTower(TowerKind::kTurret);
    MonsterBase* monster = stage.spawnMonster(kTowerAt + engine::Vec2(0, 100));
    // The test's own reference keeps the bullet readable after the registry and the layer have let
    // go of it.
    engine::RefPtr<BulletBase> bullet = BulletBuilder::createBullet(turret, monster);
    EXPECT_EQ(BulletManager::getInstance()->getBulletVec().size(), 1u);
    EXPECT_EQ(bullet->getParent(), stage.bulletLayer());
    runUntilEnded(bullet.get());
    EXPECT_TRUE(bullet->getIsDead());
    EXPECT_TRUE(BulletManager::getInstance()->getBulletVec().empty());
    EXPECT_EQ(bullet->getParent(), nullptr);
    EXPECT_EQ(bullet->getTarget(), nullptr);
}

TEST_F(BulletBaseTest, BulletWhoseTargetDiesInFlightEndsWithoutHitting) {
    TowerBase* turret = quietTower(TowerKind::kTurret);
    MonsterBase* monster = stage.spawnMonster(kTowerAt + engine::Vec2(0, 200));
    stage.harness().step();  // lets the pool drop its reference
    const std::size_t childrenBefore = monster->getChildrenCount();
    // Counted after the pool has released its share; otherwise that release would fall between the
    // two counts and hide what the bullet holds.
    const unsigned referencesBefore = monster->getReferenceCount();
    engine::RefPtr<BulletBase> bullet = BulletBuilder::createBullet(turret, monster);
    EXPECT_EQ(monster->getReferenceCount(), referencesBefore + 1) << "the bullet holds it";
    stage.harness().advance(0.2);
    monster->setIsDead(true);
    runUntilEnded(bullet.get());
    EXPECT_TRUE(bullet->getIsDead());
    EXPECT_EQ(monster->getReferenceCount(), referencesBefore) << "and lets go when it ends";
    EXPECT_EQ(monster->getMonsterHp(), 1000);
    EXPECT_EQ(monster->getChildrenCount(), childrenBefore);
    EXPECT_TRUE(BulletManager::getInstance()->getBulletVec().empty());
}

TEST_F(BulletBaseTest, BulletAtAnAlreadyDeadTargetEndsAtOnce) {
    TowerBase* turret = quietTower(TowerKind::kTurret);
    MonsterBase* monster = stage.spawnMonster(kTowerAt + engine::Vec2(0, 200));
    monster->setIsDead(true);
    engine::RefPtr<BulletBase> bullet = BulletBuilder::createBullet(turret, monster);
    // No frame has been stepped, so the bullet must end within createBullet itself and never stay
    // in the layer or the registry.
    EXPECT_TRUE(bullet->getIsDead());
    EXPECT_EQ(bullet->getParent(), nullptr);
    EXPECT_TRUE(BulletManager::getInstance()->getBulletVec().empty());
}

TEST_F(BulletBaseTest, BulletWithoutSpeedLandsInTheNextFrame) {
    TowerInfo info = TowerTestStage::towerInfo(TowerKind::kTurret, 1);
    // A speed of 0 gives no usable flight time from distance / speed, yet the hit must still
    // arrive after one step.
    info.bulletSpeed = 0;
    TowerBase* turret = quietTower(info);
    MonsterBase* monster = stage.spawnMonster(kTowerAt + engine::Vec2(0, 200));
    engine::RefPtr<BulletBase> bullet = BulletBuilder::createBullet(turret, monster);
    stage.harness().step();
    EXPECT_TRUE(bullet->getIsDead());
    EXPECT_EQ(monster->getMonsterHp(), 1000 - 10);
}

TEST_F(BulletBaseTest, VenomHitsShareOneCloudOnTheMonster) {
    TowerInfo info = TowerTestStage::towerInfo(TowerKind::kVenom, 1);
    info.delaySpeedPer = 50;
    info.delaySpeedTimer = 2000;
    TowerBase* venom = quietTower(info);
    MonsterBase* monster = stage.spawnMonster(kTowerAt + engine::Vec2(0, 90));
    engine::RefPtr<BulletBase> first = BulletBuilder::createBullet(venom, monster);
    runUntilEnded(first.get());
    engine::RefPtr<BulletBase> second = BulletBuilder::createBullet(venom, monster);
    runUntilEnded(second.get());
    EXPECT_TRUE(monster->getIsVenom());
    // The second hit does its damage but adds neither a second cloud nor a stronger slow-down: the
    // factor stays at 0.5.
    EXPECT_EQ(childrenTagged(monster, BulletBase::kVenomCloudTag), 1);
    EXPECT_FLOAT_EQ(monster->getSlowSpeedPre(), 0.5f);
    EXPECT_EQ(monster->getMonsterHp(), 1000 - 2 * 10);
}

TEST_F(BulletBaseTest, ThunderBeamReachesHalfWayAndHurtsAtOnce) {
    stage.placeTower(TowerTestStage::towerInfo(TowerKind::kThunder, 1), kTowerAt);
    MonsterBase* monster = stage.spawnMonster(kTowerAt + engine::Vec2(60, 0));
    // This tower is left firing, and 1.05 s is long enough for its first hit but not for a second.
    stage.harness().advance(1.05);
    const auto& bullets = BulletManager::getInstance()->getBulletVec();
    ASSERT_EQ(bullets.size(), 1u);
    BulletBase* beam = bullets[0].get();
    EXPECT_TRUE(beam->isVisible());
    EXPECT_EQ(monster->getMonsterHp(), 1000 - 10);
    // The beam starts at (floor(x), floor(y + 21.84)) = (500, 321) and is 40 points long.
    const engine::Vec2 start(500, 321);
    // The beam is centred between start and monster: (530, 310.5). Its length is the root of 60 *
    // 60 + 21 * 21, about 63.6 points, so the scale is about 1.59.
    const engine::Vec2 middle = (start + monster->getPosition()) * 0.5f;
    EXPECT_NEAR(beam->getPositionX(), middle.x, 1e-3);
    EXPECT_NEAR(beam->getPositionY(), middle.y, 1e-3);
    EXPECT_FLOAT_EQ(beam->getScaleY(), start.distance(monster->getPosition()) / 40);
}

TEST_F(BulletBaseTest, ThunderBeamHidesOnADeadTargetAndHurtsNoMore) {
    TowerBase* thunder =
        stage.placeTower(TowerTestStage::towerInfo(TowerKind::kThunder, 1), kTowerAt);
    MonsterBase* monster = stage.spawnMonster(kTowerAt + engine::Vec2(60, 0));
    stage.harness().advance(1.05);
    BulletBase* beam = thunder->getThunderBullet();
    ASSERT_NE(beam, nullptr);
    monster->setIsDead(true);
    // Called directly to test the beam's own check for a dead target, apart from the tower's scan.
    beam->doThunderFire(1.0f);
    EXPECT_FALSE(beam->isVisible());
    EXPECT_EQ(monster->getMonsterHp(), 1000 - 10);

    // Shown again by hand so that the next check can only pass if the tower's scan hides it.
    beam->setVisible(true);
    stage.harness().advance(0.1);
    EXPECT_FALSE(beam->isVisible()) << "the scan drops the dead target and hides its beam";
    EXPECT_EQ(thunder->getAtkTargetMonster(), nullptr);
    // Long enough for another hit to have fallen due.
    stage.harness().advance(1.0);
    EXPECT_EQ(monster->getMonsterHp(), 1000 - 10);
}

// A double-bullet tower whose only target died would otherwise keep it, and its beam on the spot
// where the monster fell, until another monster came into range.
TEST_F(BulletBaseTest, DoubleThunderTowerLetsGoOfADeadTargetAndHidesItsBeam) {
    TowerInfo info = TowerTestStage::towerInfo(TowerKind::kThunder, 1);
    info.bulletIsdouble = 1;
    TowerBase* thunder = stage.placeTower(info, kTowerAt);
    MonsterBase* monster = stage.spawnMonster(kTowerAt + engine::Vec2(60, 0));
    stage.harness().advance(1.05);
    BulletBase* beam = thunder->getThunderBullet();
    ASSERT_NE(beam, nullptr);
    ASSERT_TRUE(beam->isVisible());
    // With a single monster in range the second target slot stays empty.
    EXPECT_EQ(thunder->getAtkTargetMonster2(), nullptr);

    monster->setIsDead(true);
    stage.harness().advance(0.1);

    EXPECT_FALSE(beam->isVisible());
    EXPECT_EQ(thunder->getAtkTargetMonster(), nullptr);
    EXPECT_FALSE(thunder->getIsHaveAtkTarget());

    // The same beam object must serve the new target, so letting go of a dead one hides the beam
    // without destroying it.
    MonsterBase* next = stage.spawnMonster(kTowerAt + engine::Vec2(0, 60));
    stage.harness().advance(1.05);
    EXPECT_EQ(thunder->getAtkTargetMonster(), next);
    EXPECT_TRUE(beam->isVisible());
    EXPECT_EQ(next->getMonsterHp(), 1000 - 10);
}

TEST_F(BulletBaseTest, SoldThunderTowerTakesItsBeamAlong) {
    TowerBase* thunder =
        stage.placeTower(TowerTestStage::towerInfo(TowerKind::kThunder, 1), kTowerAt);
    stage.spawnMonster(kTowerAt + engine::Vec2(60, 0));
    stage.harness().advance(1.05);
    // Held by reference because stopping the tower removes the beam from its layer, the registry
    // and the tower, and the checks still read it afterwards.
    engine::RefPtr<BulletBase> beam = thunder->getThunderBullet();
    ASSERT_TRUE(beam);
    thunder->stopFireAction();
    EXPECT_FALSE(beam->isVisible());
    EXPECT_EQ(beam->getParent(), nullptr);
    EXPECT_TRUE(BulletManager::getInstance()->getBulletVec().empty());
    EXPECT_EQ(thunder->getThunderBullet(), nullptr);
}

}  // namespace
