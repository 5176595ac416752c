/*
 * Tests the touch layer that lets a player build, upgrade and sell towers, by tapping points of a
 * staged battle and checking the menus, towers, gold changes and sounds that follow. A tap on a
 * free spot opens the build menu there, a tap on an occupied spot opens the upgrade menu, and a
 * tap elsewhere flashes a prohibit mark or shows a monster's card. Later fixtures vary the level
 * before the stage starts, for a locked tower, a scrolled map and spots near the screen's edges.
 * The last group covers previews under the pointer, immunity marks and the bomb's aiming ring.
 */
#include "battle/TowerOptionLayer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battle/BombAimRing.h"
#include "battle/GameManager.h"
#include "battle/ImmuneMarks.h"
#include "battle/InfoCard.h"
#include "battle/MonsterBase.h"
#include "battle/TowerBase.h"
#include "battle/TowerKind.h"
#include "battle/TowerLayer.h"
#include "battle/TowerManager.h"
#include "battle/TowerOptionBuild.h"
#include "battle/TowerOptionUpgrade.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "scenes/MapLayer.h"
#include "tests/battle/TowerTestStage.h"
#include "util/Config.h"

namespace {

// Spot (3, 3) of the default level: x 176 to 260, y 510 to 594.
const engine::Rect kSpot{176, 510, 84, 84};
const engine::Vec2 kSpotCentre{218, 552};
// A point on no building spot, used for taps that should miss and for monsters and bombs.
const engine::Vec2 kNowhere{600, 300};
// The side of the menu's square background; button offsets are fractions of it, so 0.3 stands for
// 58.8 points.
constexpr float kBackground = 196;

class TowerOptionLayerTest : public ::testing::Test {
protected:
    void SetUp() override { stage.start(); }

    TowerOptionBuild* buildMenu() const { return stage.optionLayer()->getBuildMenu(); }
    TowerOptionUpgrade* upgradeMenu() const { return stage.optionLayer()->getUpgradeMenu(); }
    // A button's position is relative to its menu, so it goes through the parent to become a point
    // that can be tapped. After a scroll or a menu move it has to be computed again.
    static engine::Vec2 onScreen(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // The extra frame after the tap lets the layer update before the test checks the outcome.
    void press(const engine::Node* button) {
        stage.harness().tap(onScreen(button));
        stage.harness().step();
    }
    // Compares the sprite's current frame with the one cached under the name. A null image or a
    // node that is not a sprite gives false.
    static bool shows(engine::Node* image, const std::string& frame) {
        auto* sprite = dynamic_cast<engine::Sprite*>(image);
        return sprite && sprite->getSpriteFrame() ==
                             engine::SpriteFrameCache::getInstance().findSpriteFrame(frame);
    }
    // Places a tower directly, without the menu or any gold. At the default scale its 112-point
    // picture is 56 points wide, so its box is smaller than the 84-point spot, and some tests rely
    // on that.
    TowerBase* towerOnSpot(int grade, float scale = 0.5f) {
        TowerBase* tower = stage.placeTower(TowerTestStage::towerInfo(TowerKind::kArrow, grade),
                                            kSpotCentre + engine::Vec2(0, TowerBase::kSpotRaise));
        tower->setScale(scale);
        return tower;
    }
    int towerCount() const {
        return static_cast<int>(TowerManager::getInstance()->getTowerVec().size());
    }

    TowerTestStage stage;
};

TEST_F(TowerOptionLayerTest, TapOnAFreeSpotOpensTheBuildMenuThereInTheDefaultLayout) {
    // The tap is 30 points off the centre on both axes, still inside the spot's half width of 42,
    // and the menu must open at the centre and not at the finger.
    stage.harness().tap(kSpotCentre + engine::Vec2(30, -30));
    EXPECT_TRUE(buildMenu()->isMenuOpen());
    EXPECT_FALSE(upgradeMenu()->isVisible());
    EXPECT_EQ(buildMenu()->getPosition(), kSpotCentre);
    EXPECT_EQ(stage.countPlayed(SOUND_FILE_ONCLICK), 1);
    auto* arrow = buildMenu()->getTowerButton(TowerKind::kArrow);
    EXPECT_EQ(onScreen(arrow), kSpotCentre + engine::Vec2(-0.3f * kBackground, 0.3f * kBackground));
    // Labels are found through the tag of their button plus a fixed offset, so the two tags have
    // to stay in step.
    auto* label = buildMenu()->getButtonMenu()->getChildByTag(TowerOptionBuild::kArrowButtonTag +
                                                              TowerOptionBuild::kLabelTagOffset);
    ASSERT_NE(label, nullptr);
    // The label sits 3.6 points to the right of its button and 15 points below it.
    EXPECT_FLOAT_EQ(label->getPositionX(), arrow->getPositionX() + 60 * 0.06f);
    EXPECT_FLOAT_EQ(label->getPositionY(), arrow->getPositionY() - 50 * 0.3f);
    EXPECT_EQ(dynamic_cast<engine::Label*>(label)->getString(), "100");
}

TEST_F(TowerOptionLayerTest, TapOnNothingFlashesTheProhibitMark) {
    stage.harness().tap(kSpotCentre);
    // The first tap opened the build menu, so this one also has to close it.
    stage.harness().tap(kNowhere);
    engine::Sprite* mark = stage.optionLayer()->getProhibitSprite();
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->getPosition(), kNowhere);
    EXPECT_FALSE(buildMenu()->isVisible());
    EXPECT_EQ(stage.countPlayed(SOUND_FILE_TOWER_PROHIBIT), 1);
    stage.harness().advance(0.1);
    // The mark is still fully opaque shortly after the tap and has faded out by 1.15 s.
    EXPECT_EQ(mark->getOpacity(), 255);
    stage.harness().advance(1.05);
    EXPECT_EQ(mark->getOpacity(), 0);
}

TEST_F(TowerOptionLayerTest, TooLittleGoldShowsTheDisabledImageAndBuildsNothing) {
    stage.setMoney(109);  // the turret costs 110
    stage.harness().tap(kSpotCentre);
    // The button images follow the gold during a frame's update, so one frame has to pass before
    // they are compared.
    stage.harness().step();
    auto* turret = buildMenu()->getTowerButton(TowerKind::kTurret);
    EXPECT_TRUE(shows(turret->getNormalImage(), "home_turret_disabled.png"));
    EXPECT_TRUE(shows(turret->getSelectedImage(), "home_turret_disabled.png"));
    EXPECT_TRUE(
        shows(buildMenu()->getTowerButton(TowerKind::kArrow)->getNormalImage(), "home_archer.png"));
    // Forgets the click of the tap that opened the menu, so the count below belongs to the button
    // press alone.
    stage.clearSounds();
    press(turret);
    EXPECT_EQ(stage.countPlayed(SOUND_FILE_ONCLICK), 1);
    EXPECT_EQ(towerCount(), 0);
    EXPECT_TRUE(stage.moneyChanges.empty());
    EXPECT_TRUE(buildMenu()->isMenuOpen());

    // The menu stays open while the gold changes, so this checks that the same button turns usable
    // without being reopened.
    stage.setMoney(110);
    stage.harness().step();
    EXPECT_TRUE(shows(turret->getNormalImage(), "home_turret.png"));
    EXPECT_TRUE(shows(turret->getSelectedImage(), "home_turret_on.png"));
    press(turret);
    ASSERT_EQ(towerCount(), 1);
    // A cost is reported as a negative change, a refund as a positive one.
    EXPECT_EQ(stage.moneyChanges, std::vector<int>{-110});
    EXPECT_EQ(stage.money(), 0);
    EXPECT_EQ(stage.countPlayed(SOUND_FILE_TOWER_BUILD), 1);
    EXPECT_FALSE(buildMenu()->isMenuOpen());
}

TEST_F(TowerOptionLayerTest, BuiltTowerStandsAboveTheSpotAndGrowsToItsWidth) {
    stage.setMoney(1000);
    stage.harness().tap(kSpotCentre);
    press(buildMenu()->getTowerButton(TowerKind::kArrow));
    ASSERT_EQ(towerCount(), 1);
    TowerBase* tower = TowerManager::getInstance()->getTowerVec()[0].get();
    EXPECT_EQ(tower->getParent(), stage.towerLayer());
    EXPECT_FLOAT_EQ(tower->getPositionX(), kSpotCentre.x);
    EXPECT_FLOAT_EQ(tower->getPositionY(), kSpotCentre.y + TowerBase::kSpotRaise);
    // The tower starts small and is still growing; its final scale is the spot's 84 points divided
    // by the picture's 112, or 0.75.
    EXPECT_LT(tower->getScale(), 84.0f / 112);
    stage.harness().advance(0.25);
    EXPECT_FLOAT_EQ(tower->getScale(), 84.0f / 112);
    const engine::Rect box = tower->getBoundingBox();
    // The tower was raised by kSpotRaise and its box is lowered by as much, so the box ends up
    // exactly on the spot.
    EXPECT_NEAR(box.origin.x, kSpot.origin.x, 1e-3);
    EXPECT_NEAR(box.origin.y, kSpot.origin.y, 1e-3);
    EXPECT_FLOAT_EQ(box.size.width, 84);
}

TEST_F(TowerOptionLayerTest, ATowerKindWithoutAGradeOneRecordIsNotBuilt) {
    // Grade 1 is the first record of the list. The list is changed in the stage and then handed to
    // the GameManager again, as the battle is already running.
    stage.towers[TowerKind::kThunder].erase(stage.towers[TowerKind::kThunder].begin());
    GameManager::getInstance()->setCurrThunderTowerList(stage.towers[TowerKind::kThunder]);
    stage.setMoney(1000);
    stage.harness().tap(kSpotCentre);
    press(buildMenu()->getTowerButton(TowerKind::kThunder));
    EXPECT_EQ(towerCount(), 0);
    EXPECT_TRUE(stage.moneyChanges.empty());
    // The menu closes here although nothing was built, unlike a press with too little gold, which
    // leaves it open.
    EXPECT_FALSE(buildMenu()->isMenuOpen());
}

TEST_F(TowerOptionLayerTest, QuickUpgradesStillGrowTheTowerToItsWidth) {
    stage.setMoney(1000);
    stage.harness().tap(kSpotCentre);
    press(buildMenu()->getTowerButton(TowerKind::kArrow));
    ASSERT_EQ(towerCount(), 1);
    TowerBase* tower = TowerManager::getInstance()->getTowerVec()[0].get();
    // Each upgrade comes while the grow before it is still running: the build's, then the
    // first upgrade's.
    for (int upgrade = 0; upgrade < 2; ++upgrade) {
        // A step of 0.05 s is well inside the 0.25 s allowed for growing, so the tower is at some
        // in-between scale when it is upgraded. Taking that scale as the final one would leave the
        // tower too small for good.
        stage.harness().advance(0.05);
        stage.harness().tap(kSpotCentre);
        ASSERT_TRUE(upgradeMenu()->isMenuOpen());
        press(upgradeMenu()->getUpgradeButton());
    }
    EXPECT_EQ(tower->getCurrTowerInfo().towerGrade, 3);
    EXPECT_LT(tower->getScale(), 84.0f / 112);

    stage.harness().advance(0.25);
    EXPECT_FLOAT_EQ(tower->getScale(), 84.0f / 112);
    EXPECT_FLOAT_EQ(tower->getBoundingBox().size.width, 84);
}

TEST_F(TowerOptionLayerTest, ASpotWithATowerOpensThatTowersUpgradeMenuEvenOutsideItsBox) {
    TowerBase* tower = towerOnSpot(1);
    const engine::Vec2 spotCorner = kSpot.origin + engine::Vec2(1, 1);
    // The half-scale box reaches from x 190 to 246, while the tap is at x 177. The spot itself has
    // to be matched, not the tower's picture.
    ASSERT_FALSE(tower->getBoundingBox().containsPoint(spotCorner));
    stage.harness().tap(spotCorner);
    EXPECT_TRUE(upgradeMenu()->isMenuOpen());
    EXPECT_EQ(upgradeMenu()->getCurrTowerBase(), tower);
    EXPECT_FALSE(buildMenu()->isVisible());
    EXPECT_EQ(upgradeMenu()->getPosition(), kSpotCentre);
}

TEST_F(TowerOptionLayerTest, UpgradeCostsThePriceOfTheGradeLeft) {
    stage.level.towerGradeMax = 3;
    // The stage has already started, so the changed level must be passed on for the new limit to
    // count.
    GameManager::getInstance()->setCurrLevelInfo(stage.level);
    TowerBase* tower = towerOnSpot(2);
    stage.setMoney(1000);
    stage.harness().tap(kSpotCentre);
    ASSERT_TRUE(upgradeMenu()->isMenuOpen());
    // Going from grade 2 to 3 costs 50 x 2 = 100. Selling at grade 2 returns 80.
    EXPECT_EQ(upgradeMenu()->getUpgradePriceLabel()->getString(), "100");
    EXPECT_EQ(upgradeMenu()->getSellPriceLabel()->getString(), "80");
    // The range circle's radius is the tower's range.
    EXPECT_FLOAT_EQ(upgradeMenu()->getRangeCircle()->getScale(), 100.0f / 100);
    EXPECT_TRUE(upgradeMenu()->getRangeCircle()->isVisible());

    press(upgradeMenu()->getUpgradeButton());
    EXPECT_EQ(stage.moneyChanges, std::vector<int>{-100});
    EXPECT_EQ(tower->getCurrTowerInfo().towerGrade, 3);
    EXPECT_EQ(stage.countPlayed(SOUND_FILE_TOWER_UPGRADE), 1);
    EXPECT_FALSE(upgradeMenu()->isMenuOpen());
    EXPECT_FALSE(upgradeMenu()->getRangeCircle()->isVisible());

    // The tower now has the highest grade this level allows, so the reopened menu must show the
    // lock and no price.
    stage.harness().tap(kSpotCentre);
    stage.harness().step();
    EXPECT_TRUE(
        shows(upgradeMenu()->getUpgradeButton()->getNormalImage(), "home_upgrade_lock_en.png"));
    EXPECT_FALSE(upgradeMenu()->getUpgradePriceLabel()->isVisible());
    press(upgradeMenu()->getUpgradeButton());
    EXPECT_EQ(tower->getCurrTowerInfo().towerGrade, 3) << "the level allows no grade 4";
    // Still the single change from the first upgrade: the press on the locked button cost nothing.
    EXPECT_EQ(stage.moneyChanges.size(), 1u);
}

TEST_F(TowerOptionLayerTest, UpgradeWithTooLittleGoldKeepsTheMenuOpen) {
    TowerBase* tower = towerOnSpot(1);
    // One gold less than the 50 that an upgrade from grade 1 costs.
    stage.setMoney(49);
    stage.harness().tap(kSpotCentre);
    stage.harness().step();
    EXPECT_TRUE(
        shows(upgradeMenu()->getUpgradeButton()->getNormalImage(), "home_upgrade_disabled.png"));
    // A refused press leaves the menu open, whereas a successful upgrade closes it.
    press(upgradeMenu()->getUpgradeButton());
    EXPECT_EQ(tower->getCurrTowerInfo().towerGrade, 1);
    EXPECT_TRUE(stage.moneyChanges.empty());
    EXPECT_TRUE(upgradeMenu()->isMenuOpen());
}

TEST_F(TowerOptionLayerTest, GradeFiveShowsTheMaximumImage) {
    towerOnSpot(5);
    stage.harness().tap(kSpotCentre);
    stage.harness().step();
    // The top grade has a picture of its own, different from the lock shown when the level's limit
    // is lower.
    EXPECT_TRUE(shows(upgradeMenu()->getUpgradeButton()->getNormalImage(),
                      "home_upgrade_disabled_max_en.png"));
    EXPECT_FALSE(upgradeMenu()->getUpgradePriceLabel()->isVisible());
}

TEST_F(TowerOptionLayerTest, SellingRefundsTheGiveBackOfTheCurrentGrade) {
    TowerBase* tower = towerOnSpot(3);
    // The extra reference keeps the tower alive after the game lets go of it, so its parent can
    // still be checked.
    engine::RefPtr<TowerBase> held(tower);
    stage.harness().tap(kSpotCentre);
    press(upgradeMenu()->getSellButton());
    EXPECT_EQ(stage.moneyChanges, std::vector<int>{120});
    EXPECT_EQ(stage.countPlayed(SOUND_FILE_TOWER_CANCEL), 1);
    // The tower leaves the manager at once, while its node stays on the layer until the shrinking
    // ends.
    EXPECT_EQ(towerCount(), 0);
    EXPECT_FALSE(upgradeMenu()->isMenuOpen());
    EXPECT_EQ(held->getParent(), stage.towerLayer()) << "it shrinks before it goes";
    stage.harness().advance(0.15);
    EXPECT_EQ(held->getParent(), nullptr);
    // The menu must not keep pointing at a tower that is gone.
    EXPECT_EQ(upgradeMenu()->getCurrTowerBase(), nullptr);

    stage.harness().tap(kSpotCentre);
    EXPECT_TRUE(buildMenu()->isMenuOpen()) << "the spot is free again";
}

class LockedVenomTest : public TowerOptionLayerTest {
protected:
    void SetUp() override {
        // The lock belongs to the level, so it is set before the base SetUp starts the battle.
        stage.level.openTowerVenom = 0;
        TowerOptionLayerTest::SetUp();
    }
};

TEST_F(LockedVenomTest, VenomReadsLockAndBuildsNothingWhateverTheGold) {
    // There is enough gold for any tower, so the disabled picture and the refused press can come
    // only from the lock.
    stage.setMoney(1000);
    stage.harness().tap(kSpotCentre);
    stage.harness().step();
    auto* label = dynamic_cast<engine::Label*>(buildMenu()->getButtonMenu()->getChildByTag(
        TowerOptionBuild::kVenomButtonTag + TowerOptionBuild::kLabelTagOffset));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Lock");
    auto* venom = buildMenu()->getTowerButton(TowerKind::kVenom);
    EXPECT_TRUE(shows(venom->getNormalImage(), "home_venom_disabled.png"));
    press(venom);
    EXPECT_EQ(towerCount(), 0);
    EXPECT_TRUE(stage.moneyChanges.empty());
    EXPECT_TRUE(buildMenu()->isMenuOpen());
}

TEST_F(TowerOptionLayerTest, TutorialStepsBuildAndUpgradeOnTheGuideSpot) {
    stage.setMoney(1000);
    auto& dispatcher = engine::Director::getInstance().getEventDispatcher();
    // The event carries a pointer to this object, so the same one is reused with a new step
    // number. Step 1 opens the build menu, 2 builds the arrow tower, 3 opens its upgrade menu and
    // 4 upgrades it.
    GameEvents::TowerGuide guide{kSpot, 1};
    dispatcher.dispatchCustomEvent(GameEvents::TowerGuide::kName, &guide);
    EXPECT_TRUE(buildMenu()->isMenuOpen());
    EXPECT_EQ(buildMenu()->getPosition(), kSpotCentre);

    guide.step = 2;
    dispatcher.dispatchCustomEvent(GameEvents::TowerGuide::kName, &guide);
    ASSERT_EQ(towerCount(), 1);
    TowerBase* tower = TowerManager::getInstance()->getTowerVec()[0].get();
    EXPECT_EQ(tower->getCurrTowerInfo().towerType, TowerKind::kArrow);
    EXPECT_FALSE(buildMenu()->isMenuOpen());

    guide.step = 3;
    dispatcher.dispatchCustomEvent(GameEvents::TowerGuide::kName, &guide);
    EXPECT_TRUE(upgradeMenu()->isMenuOpen());
    EXPECT_EQ(upgradeMenu()->getCurrTowerBase(), tower);

    guide.step = 4;
    dispatcher.dispatchCustomEvent(GameEvents::TowerGuide::kName, &guide);
    EXPECT_EQ(tower->getCurrTowerInfo().towerGrade, 2);
    // The tutorial pays the normal prices: 100 for the arrow tower and 50 for its first upgrade.
    EXPECT_EQ(stage.moneyChanges, (std::vector<int>{-100, -50}));
    EXPECT_FALSE(upgradeMenu()->isMenuOpen());
}

TEST_F(TowerOptionLayerTest, LeavingTheMapStopsTheTutorialHookAndUnlinksTheLayers) {
    stage.setMoney(1000);
    stage.optionLayer()->removeFromParent();
    stage.towerLayer()->removeFromParent();
    // Steps 1 and 2 together would build a tower if the removed layer were still listening.
    GameEvents::TowerGuide guide{kSpot, 1};
    engine::Director::getInstance().getEventDispatcher().dispatchCustomEvent(
        GameEvents::TowerGuide::kName, &guide);
    guide.step = 2;
    engine::Director::getInstance().getEventDispatcher().dispatchCustomEvent(
        GameEvents::TowerGuide::kName, &guide);
    EXPECT_EQ(towerCount(), 0);
    // The manager's link to the layer must be cleared as the layer leaves, or later calls would go
    // through a pointer to a removed layer.
    EXPECT_EQ(TowerManager::getInstance()->getTowerLayer(), nullptr);
}

TEST_F(TowerOptionLayerTest, ALayerLeavingAfterTheNextOneCameKeepsTheNextOnesTutorialHook) {
    // As when one battle scene replaces another: the new layer listens before the old one leaves.
    engine::RefPtr<TowerOptionLayer> next(TowerOptionLayer::create());
    stage.optionLayer()->getParent()->addChild(next.get());
    // The old layer must remove just its own listener. Removing by event name would silence the
    // new layer as well.
    stage.optionLayer()->removeFromParent();

    GameEvents::send(GameEvents::TowerGuide{kSpot, 1});
    EXPECT_TRUE(next->getBuildMenu()->isMenuOpen());
    EXPECT_EQ(next->getBuildMenu()->getPosition(), kSpotCentre);
}

// Bomb aiming and layouts near the screen's edges, on a map twice the screen's height: the
// battle opens on its middle, scrolled down by 384 points.
class TallMapOptionTest : public TowerOptionLayerTest {
protected:
    void SetUp() override {
        // The frame has to exist before the base SetUp builds the map from it. The screen is 768
        // points high, so the middle of a 1536-point map is (1536 - 768) / 2 = 384 points down.
        stage.addFrame("map_tall.png", 1024, 1536);
        stage.level.levelBgimage = "map_tall.png";
        stage.level.towerPath = "6=6";
        TowerOptionLayerTest::SetUp();
    }
};

TEST_F(TallMapOptionTest, AnAimedBombTakesTheTouchAsItsMapPoint) {
    ASSERT_EQ(stage.mapLayer()->getScrollViewOffset(), engine::Vec2(0, -384));
    GameManager::getInstance()->setIsInUseBomb(true);
    stage.harness().tap(kNowhere);
    ASSERT_EQ(stage.skillsUsed.size(), 1u);
    EXPECT_EQ(stage.skillsUsed[0].type, GameEvents::SkillType::DropBomb);
    // Skills take map points: the touch at (600, 300) becomes (600, 684), because the map is
    // scrolled by -384.
    EXPECT_EQ(stage.skillsUsed[0].point, kNowhere + engine::Vec2(0, 384));
    // This flag records that the bomb has had its touch, so the next tap is handled as an ordinary
    // one.
    EXPECT_TRUE(GameManager::getInstance()->getIsInUseBombAndTouch());
    EXPECT_FALSE(stage.optionLayer()->getProhibitSprite()->isVisible());
    EXPECT_EQ(stage.countPlayed(SOUND_FILE_TOWER_PROHIBIT), 0);

    // A second tap must not drop another bomb; it lands on nothing and gets the prohibit mark.
    stage.harness().tap(kNowhere);
    EXPECT_EQ(stage.skillsUsed.size(), 1u);
    EXPECT_TRUE(stage.optionLayer()->getProhibitSprite()->isVisible());
}

TEST_F(TallMapOptionTest, ADragThatStartsOnASpotStillScrollsTheMap) {
    // The drag starts on the centre of the spot as seen on the screen and moves down 100 points in
    // two moves, which takes the offset from -384 to -484.
    stage.harness().touchDown({470, 684});
    stage.harness().touchMove({470, 634});
    stage.harness().touchMove({470, 584});
    stage.harness().touchUp({470, 584});
    EXPECT_EQ(stage.mapLayer()->getScrollViewOffset(), engine::Vec2(0, -484));
    EXPECT_TRUE(buildMenu()->isVisible()) << "the touch itself still reached the spot";
}

TEST_F(TallMapOptionTest, ATowerWithoutPicturesIsBuiltUnscaled) {
    // Only the picture name is wrong; the record is otherwise usable, so the build goes ahead.
    // With no picture there is no width to fit to the spot, and the tower keeps scale 1.
    stage.towers[0][0].towerImage = "tower_without_pictures";
    GameManager::getInstance()->setCurrArrowTowerList(stage.towers[0]);
    stage.setMoney(1000);
    stage.harness().tap({470, 684});
    press(buildMenu()->getTowerButton(TowerKind::kArrow));
    ASSERT_EQ(towerCount(), 1);
    stage.harness().advance(0.3);
    EXPECT_FLOAT_EQ(TowerManager::getInstance()->getTowerVec()[0]->getScale(), 1.0f);
}

// Spot (6, 6) has its centre at (470, 1068) on the map and (470, 684) on the screen: in the
// top middle band, though on the map it lies above the screen.
TEST_F(TallMapOptionTest, LayoutFollowsTheSpotsPlaceOnTheScreen) {
    stage.harness().tap({470, 684});
    ASSERT_TRUE(buildMenu()->isMenuOpen());
    // The menu lives on the map and so takes the spot's map position, 684 + 384 = 1068, although
    // its layout is chosen from the screen position.
    EXPECT_EQ(buildMenu()->getPosition(), engine::Vec2(470, 1068));
    auto* arrow = buildMenu()->getTowerButton(TowerKind::kArrow);
    EXPECT_FLOAT_EQ(arrow->getPositionX(), static_cast<float>(-0.44 * kBackground));
    EXPECT_FLOAT_EQ(arrow->getPositionY(), 0);
}

struct EdgeCase {
    const char* towerPath;
    // Where the one spot named by towerPath lies on the unscrolled screen.
    engine::Vec2 spotCentre;
    TowerOptionRegions::Region region;
};

class TowerMenuEdgeTest : public TowerOptionLayerTest,
                          public ::testing::WithParamInterface<EdgeCase> {
protected:
    void SetUp() override {
        // The level is given a single spot before the start, so each case tests one place on the
        // screen.
        stage.level.towerPath = GetParam().towerPath;
        TowerOptionLayerTest::SetUp();
    }
    // Checks a button's position within its menu against the layout's factors, scaled by the menu
    // background.
    void expectAt(const engine::Node* button, TowerOptionRegions::Factors factors) const {
        const engine::Vec2 expected =
            TowerOptionRegions::offsetFor(factors, {kBackground, kBackground});
        EXPECT_FLOAT_EQ(button->getPositionX(), expected.x);
        EXPECT_FLOAT_EQ(button->getPositionY(), expected.y);
    }
};

TEST_P(TowerMenuEdgeTest, BuildAndUpgradeButtonsTakeTheRegionsLayout) {
    // The expected places come from the same table the menus use, so this test checks which region
    // is chosen and that each button gets its own entry, not the numbers in the table.
    const auto& layout = TowerOptionRegions::layoutFor(GetParam().region);
    stage.harness().tap(GetParam().spotCentre);
    ASSERT_TRUE(buildMenu()->isMenuOpen());
    expectAt(buildMenu()->getTowerButton(TowerKind::kArrow), layout.arrow);
    expectAt(buildMenu()->getTowerButton(TowerKind::kTurret), layout.turret);
    expectAt(buildMenu()->getTowerButton(TowerKind::kThunder), layout.thunder);
    expectAt(buildMenu()->getTowerButton(TowerKind::kVenom), layout.venom);
    // The menu has to be closed before a tower is put on the spot, so that the next tap starts
    // afresh and finds the tower.
    stage.harness().tap(GetParam().spotCentre);
    EXPECT_FALSE(buildMenu()->isMenuOpen()) << "the close mark sits on the spot's centre";

    // The spot is occupied from here on, so the same tap now leads to the upgrade menu.
    stage.placeTower(TowerTestStage::towerInfo(TowerKind::kArrow, 1),
                     GetParam().spotCentre + engine::Vec2(0, TowerBase::kSpotRaise));
    stage.harness().tap(GetParam().spotCentre);
    ASSERT_TRUE(upgradeMenu()->isMenuOpen());
    expectAt(upgradeMenu()->getUpgradeButton(), layout.upgrade);
    expectAt(upgradeMenu()->getSellButton(), layout.sell);
    const engine::Node* upgrade = upgradeMenu()->getUpgradeButton();
    // The price sits 9 points to the left of the button and 22.5 points below it, whatever the
    // region.
    EXPECT_FLOAT_EQ(upgradeMenu()->getUpgradePriceLabel()->getPositionX(),
                    upgrade->getPositionX() - 60 * 0.15f);
    EXPECT_FLOAT_EQ(upgradeMenu()->getUpgradePriceLabel()->getPositionY(),
                    upgrade->getPositionY() - 50 * 0.45f);
}

// A path names row and column, counted from the top left in steps of 84 points: "9=12" gives x =
// 50 + 11 x 84 = 974 and y = 720 - 8 x 84 = 48.
INSTANTIATE_TEST_SUITE_P(
    Screen, TowerMenuEdgeTest,
    ::testing::Values(EdgeCase{"1=1", {50, 720}, TowerOptionRegions::Region::TopLeftCorner},
                      // Inside the slot at 260 and the top-left band: the slot comes first.
                      EdgeCase{"1=4", {302, 720}, TowerOptionRegions::Region::TopSlotLeft},
                      EdgeCase{"9=12", {974, 48}, TowerOptionRegions::Region::BottomRightCorner},
                      EdgeCase{"5=12", {974, 384}, TowerOptionRegions::Region::RightEdge},
                      EdgeCase{"9=3", {218, 48}, TowerOptionRegions::Region::BottomBands},
                      EdgeCase{"5=5", {386, 384}, TowerOptionRegions::Region::Default}));

}  // namespace

namespace {

class TowerOptionPreviewTest : public TowerOptionLayerTest {
protected:
    // The Director is shared between tests, so a pointer position left behind would start a
    // preview in the next one.
    void TearDown() override { engine::Director::getInstance().setHoverLocation(std::nullopt); }

    // The menu must be open at its spot first, since the result depends on where the menu is.
    engine::Vec2 buttonCentre(int towerType) const {
        return onScreen(buildMenu()->getTowerButton(towerType));
    }
};

TEST_F(TowerOptionPreviewTest, AHeldBuildButtonShowsItsRangeAndCardAndBuildsWhenLetGo) {
    // This is a copy, so the longer range takes effect only once the list is set again. A range of
    // 150 differs from the stage's usual 100, which proves that the circle follows the record.
    TowerList turrets = GameManager::getInstance()->getCurrTurretTowerList();
    turrets[0].fireRange = 150;
    GameManager::getInstance()->setCurrTurretTowerList(turrets);
    stage.setMoney(1000);
    stage.harness().tap(kSpotCentre);

    // The touch is held without a release, which must show the preview and leave the building for
    // later.
    stage.harness().touchDown(buttonCentre(TowerKind::kTurret));
    stage.harness().step();

    EXPECT_EQ(buildMenu()->getPreviewKind(), TowerKind::kTurret);
    EXPECT_TRUE(buildMenu()->getRangeCircle()->isVisible());
    // The circle's picture is 200 points wide: a radius of 150 is a scale of 1.5.
    EXPECT_FLOAT_EQ(buildMenu()->getRangeCircle()->getScale(), 1.5f);
    EXPECT_TRUE(buildMenu()->getCard()->isVisible());
    EXPECT_NE(buildMenu()->getCard()->getText().find("Range 150"), std::string::npos);
    EXPECT_EQ(towerCount(), 0);

    stage.harness().touchUp(buttonCentre(TowerKind::kTurret));
    stage.harness().step();
    EXPECT_EQ(towerCount(), 1);
    // The value -1 means that no kind is previewed.
    EXPECT_EQ(buildMenu()->getPreviewKind(), -1);
    EXPECT_FALSE(buildMenu()->getCard()->isVisible());
}

TEST_F(TowerOptionPreviewTest, TheKindUnderThePointerIsPreviewedWithoutATouch) {
    stage.setMoney(1000);
    stage.harness().tap(kSpotCentre);
    const std::vector<int> moneyBefore = stage.moneyChanges;
    const struct {
        // No value stands for a pointer that is not over the window at all, as opposed to one
        // resting on an empty place.
        std::optional<engine::Vec2> pointer;
        int previewed;
    } cases[] = {
        {buttonCentre(TowerKind::kArrow), TowerKind::kArrow},
        {buttonCentre(TowerKind::kThunder), TowerKind::kThunder},
        {kNowhere, -1},
        {std::nullopt, -1},
    };
    // The cases run in order on one open menu, so they also check that the preview moves from
    // button to button and then goes away.
    for (const auto& c : cases) {
        engine::Director::getInstance().setHoverLocation(c.pointer);
        stage.harness().step();
        EXPECT_EQ(buildMenu()->getPreviewKind(), c.previewed);
        EXPECT_EQ(buildMenu()->getCard()->isVisible(), c.previewed >= 0);
    }
    EXPECT_EQ(towerCount(), 0);
    // Hovering must cost nothing, so the list of gold changes has to be the same as before.
    EXPECT_EQ(stage.moneyChanges, moneyBefore);
    EXPECT_TRUE(buildMenu()->isMenuOpen());
}

TEST_F(TowerOptionPreviewTest, ATapOnAMonsterShowsItsCardUntilItDies) {
    MonsterInfo ghost = TowerTestStage::monsterKind();
    ghost.monsterName = "Ghost";
    ghost.arrowAttack = 0;
    // The monster stands where a tap would otherwise flash the prohibit mark, so the checks show
    // that the monster is tried first.
    MonsterBase* monster = stage.spawnMonster(kNowhere, 60, ghost);
    stage.harness().tap(kNowhere);

    EXPECT_EQ(stage.optionLayer()->getCardMonster(), monster);
    EXPECT_FALSE(stage.optionLayer()->getProhibitSprite()->isVisible());
    const std::string card = stage.optionLayer()->getMonsterCard()->getText();
    EXPECT_NE(card.find("Ghost\nHP 60/60"), std::string::npos) << card;
    EXPECT_NE(card.find("Resists: Arrow"), std::string::npos) << card;

    // The first number is the damage: 60 - 25 leaves the 35 that the card must show.
    monster->doBeHurt({25, 0, 0, 0});
    // The card's text is refreshed as time passes and not by the hit itself, so the clock has to
    // run before it is read.
    stage.harness().advance(0.3);
    EXPECT_NE(stage.optionLayer()->getMonsterCard()->getText().find("HP 35/60"), std::string::npos);
    // More damage than the health left kills the monster, and the card must then let go of it and
    // hide.
    monster->doBeHurt({100, 0, 0, 0});
    stage.harness().advance(0.3);
    EXPECT_EQ(stage.optionLayer()->getCardMonster(), nullptr);
    EXPECT_FALSE(stage.optionLayer()->getMonsterCard()->isVisible());
}

TEST_F(TowerOptionPreviewTest, AMonsterInRangeOfATowerThatCannotHitItIsMarkedImmune) {
    MonsterInfo ghost = TowerTestStage::monsterKind();
    ghost.arrowAttack = 0;
    TowerBase* tower = towerOnSpot(1);
    MonsterBase* immune =
        stage.spawnMonster(tower->getPosition() + engine::Vec2(50, 0), 1000, ghost);
    // This one can be hit and the next stands 400 points away, outside the range of 100. Of the
    // three monsters just one may be marked.
    stage.spawnMonster(tower->getPosition() + engine::Vec2(-50, 0));
    stage.spawnMonster(tower->getPosition() + engine::Vec2(400, 0), 1000, ghost);
    stage.harness().advance(0.25);
    EXPECT_EQ(stage.optionLayer()->getImmuneMarks()->getMarkCount(), 1);

    // Leaving the tower's range must take the mark away, although the monster is still immune.
    immune->setPosition(tower->getPosition() + engine::Vec2(300, 0));
    stage.harness().advance(0.25);
    EXPECT_EQ(stage.optionLayer()->getImmuneMarks()->getMarkCount(), 0);
}

TEST_F(TowerOptionPreviewTest, AnArmedBombsRingFollowsThePointerUntilItIsCalledOff) {
    LevelInfo level = GameManager::getInstance()->getCurrLevelInfo();
    // The radius of the blast; the ring is drawn at radius / 100, so 50 gives a scale of 0.5.
    level.bombHurtRange = 50;
    GameManager::getInstance()->setCurrLevelInfo(level);
    BombAimRing* ring = stage.optionLayer()->getBombAimRing();
    // A pointer alone must not bring up the ring; the bomb has to be armed as well.
    engine::Director::getInstance().setHoverLocation(kNowhere);
    stage.harness().step();
    EXPECT_FALSE(ring->isShown());

    GameManager::getInstance()->setIsInUseBomb(true);
    stage.harness().step();
    EXPECT_TRUE(ring->isShown());
    // The ring sits on the map, so the scroll offset is subtracted from the pointer's screen
    // position.
    EXPECT_EQ(ring->getRing()->getPosition(),
              kNowhere - GameManager::getInstance()->getMapScrollOffset());
    EXPECT_FLOAT_EQ(ring->getRing()->getScale(), 0.5f);

    // The pointer stays where it was, so the ring can vanish only because the bomb is no longer
    // armed.
    GameManager::getInstance()->setIsInUseBomb(false);
    stage.harness().step();
    EXPECT_FALSE(ring->isShown());
}

}  // namespace
