/*
 * Checks how the tower and bullet layers work with their registries, TowerManager and
 * BulletManager. Towers and bullets are entered in a registry, which also puts them on the
 * matching layer, and the two sides are then taken apart in different orders. The registries are
 * reached through getInstance(), while the fixture gives each test its own stage.
 */
#include "battle/TowerLayer.h"

#include <gtest/gtest.h>

#include "battle/BulletBase.h"
#include "battle/BulletLayer.h"
#include "battle/BulletManager.h"
#include "battle/TowerBase.h"
#include "battle/TowerManager.h"
#include "engine/scene/Sprite.h"
#include "tests/battle/TowerTestStage.h"

namespace {

class TowerLayerTest : public ::testing::Test {
protected:
    void SetUp() override { stage.start(); }
    TowerTestStage stage;
};

// The default level has spots (3, 3) at (176, 510) and (5, 5) at (344, 342); the marker
// picture is 168 points wide.
TEST_F(TowerLayerTest, EverySpotGetsAMarkerEightyFourPointsWideJustAboveItsCentre) {
    const auto& marks = stage.towerLayer()->getChildren();
    ASSERT_EQ(marks.size(), 2u);
    // Half of the 168-point picture is 84, the side of a spot. The centres follow from the
    // corners: 176 + 42 = 218 and 510 + 42 = 552.
    EXPECT_FLOAT_EQ(marks[0]->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(marks[0]->getPositionX(), 218);
    EXPECT_FLOAT_EQ(marks[0]->getPositionY(), 552 + 8.4f);
    EXPECT_FLOAT_EQ(marks[1]->getPositionX(), 386);
    EXPECT_FLOAT_EQ(marks[1]->getPositionY(), 384 + 8.4f);
}

TEST_F(TowerLayerTest, RegistryPutsTowersOnTheLayerAndForgetsThemOnRequest) {
    auto* manager = TowerManager::getInstance();
    TowerBase* first = stage.placeTower(TowerTestStage::towerInfo(0, 1), {100, 100});
    TowerBase* second = stage.placeTower(TowerTestStage::towerInfo(1, 1), {200, 100});
    ASSERT_EQ(manager->getTowerVec().size(), 2u);
    EXPECT_EQ(first->getParent(), stage.towerLayer());
    manager->removeTower(first);
    // Removing a tower that is already gone must change nothing; in particular it must not take
    // out the second tower instead.
    manager->removeTower(first);
    ASSERT_EQ(manager->getTowerVec().size(), 1u);
    EXPECT_EQ(manager->getTowerVec()[0], second);
    EXPECT_EQ(first->getParent(), stage.towerLayer()) << "the seller removes it from the layer";
    manager->clearManager();
    EXPECT_TRUE(manager->getTowerVec().empty());
}

TEST_F(TowerLayerTest, LayersUnlinkFromTheirRegistriesWhenTheyLeave) {
    ASSERT_EQ(TowerManager::getInstance()->getTowerLayer(), stage.towerLayer());
    ASSERT_EQ(BulletManager::getInstance()->getBulletLayer(), stage.bulletLayer());
    // The registries hold a pointer to their layer, so a layer that leaves has to clear it, or
    // later calls would reach a layer that may be gone.
    stage.towerLayer()->removeFromParent();
    stage.bulletLayer()->removeFromParent();
    EXPECT_EQ(TowerManager::getInstance()->getTowerLayer(), nullptr);
    EXPECT_EQ(BulletManager::getInstance()->getBulletLayer(), nullptr);
}

TEST_F(TowerLayerTest, ATowerWithoutPicturesHasAnEmptyBoxOnItsSpot) {
    TowerInfo info = TowerTestStage::towerInfo(0, 1);
    info.towerImage = "tower_without_pictures";
    TowerBase* tower = stage.placeTower(info, {218, 552 + TowerBase::kSpotRaise});
    stage.harness().advance(1.0);
    const engine::Rect box = tower->getBoundingBox();
    EXPECT_EQ(box.size, engine::Size(0, 0));
    // The box sits kSpotRaise below the tower's own position, which brings it back to y 552. The
    // raise is added and taken off in floats, hence the tolerance.
    EXPECT_NEAR(box.origin.x, 218, 1e-3);
    EXPECT_NEAR(box.origin.y, 552, 1e-3);
}

TEST_F(TowerLayerTest, BulletRegistryPurgesOnlyDeadBulletsInOrder) {
    auto* manager = BulletManager::getInstance();
    const TowerInfo info = TowerTestStage::towerInfo(0, 1);
    // These references keep the bullets alive after the registry drops them, so dead.get() can
    // still be passed in below.
    engine::RefPtr<BulletBase> first = BulletBase::create(info, nullptr);
    engine::RefPtr<BulletBase> dead = BulletBase::create(info, nullptr);
    engine::RefPtr<BulletBase> last = BulletBase::create(info, nullptr);
    for (BulletBase* bullet : {first.get(), dead.get(), last.get()}) {
        manager->addBullet(bullet);
    }
    EXPECT_EQ(last->getParent(), stage.bulletLayer());
    dead->setIsDead(true);
    manager->checkIsDeadBullet();
    ASSERT_EQ(manager->getBulletVec().size(), 2u);
    EXPECT_EQ(manager->getBulletVec()[0], first);
    EXPECT_EQ(manager->getBulletVec()[1], last);
    // The purge already took this bullet out, so the call must leave the other two alone.
    manager->removeBullet(dead.get());
    EXPECT_EQ(manager->getBulletVec().size(), 2u);
    manager->clearManager();
    EXPECT_TRUE(manager->getBulletVec().empty());
}

}  // namespace
