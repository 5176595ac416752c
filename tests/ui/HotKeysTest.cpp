/*
 * Plays real battles and checks that HotKeys::press does what a tap on the matching button would
 * do. Each row of keyCases is run on a battle freshly made by startPlaying: it prepares the
 * screen, presses one key, compares the returned value and checks the end state. The returned
 * value tells whether a tap was made, not whether it achieved anything, so a key whose tap lands
 * on a covering screen still returns true. Separate tests follow a bomb to its explosion, listen
 * to the observer and press keys with no battle running.
 */
#include "ui/HotKeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "battle/TowerBase.h"
#include "battle/TowerKind.h"
#include "battle/TowerManager.h"
#include "battle/TowerOptionBuild.h"
#include "battle/TowerOptionLayer.h"
#include "battle/TowerOptionUpgrade.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "scenes/GameHome.h"
#include "storage/UserDefaultUtil.h"
#include "tests/scenes/BattleSceneFixture.h"
#include "ui/CountDownLayer.h"
#include "ui/ExchangeLayer.h"
#include "ui/FailLayer.h"
#include "ui/HomeControllerLayer.h"
#include "ui/PauseLayer.h"
#include "ui/PromptLayer.h"
#include "ui/ReliveLayer.h"

namespace {

// Names both the level whose settings are changed and the level that is started; the two have to
// agree for the changes to take effect.
constexpr int kLevel = 3;
constexpr int kCharges = 3;

// A battle of the shipped level 3 past its count-down, with the game's own screens over its HUD,
// gold for any tower and three charges of every skill.
class HotKeysTest : public BattleSceneFixture {
protected:
    // prepare and expectEnd are stored as callbacks because they need the battle, tower spot and
    // HUD that exist once startPlaying has run, not those present when the table is built.
    struct KeyCase {
        std::string name;
        char key;
        // What the player has on screen when the key is pressed.
        std::function<void()> prepare;
        // The value press must return: true when a tap was made, even if the button refused or
        // another screen took it, and false when the key had nothing to tap.
        bool tapped;
        std::function<void()> expectEnd;
    };

    void SetUp() override {
        BattleSceneFixture::SetUp();
        useTheGamesScreens();
    }

    void TearDown() override {
        // The observer is set through a static function and would outlive the test. It refers to
        // the test's local variables, so a key pressed in a later test would otherwise write to
        // dead ones.
        HotKeys::setPressObserver(nullptr);
        BattleSceneFixture::TearDown();
    }

    void startPlaying() {
        // The table runs many battles inside a single test, so the one before has to go first.
        // Level settings and charges are then changed before the new battle starts.
        leaveBattle();
        // With open_prompt at 0 no tip covers the map and takes the taps, and open_tower_venom
        // gives key 4 a button to press.
        updateLevel(kLevel, "open_prompt = 0, open_tower_venom = 1, init_money = 3000");
        UserDefaultUtil::setIceSkillNum(kCharges);
        UserDefaultUtil::setBombSkillNum(kCharges);
        UserDefaultUtil::setBigBombSkillNum(kCharges);
        ASSERT_NE(startBattle(kLevel), nullptr);
        // Runs slightly past the count-down's delay; while the count-down is up, it takes the taps
        // meant for the skill and speed buttons.
        harness_.advance(CountDownLayer::kStartGameDelay + 0.1);
        ASSERT_EQ(findGameHome()->getCountDownLayer(), nullptr);
        // Read anew for each battle, after the start, so that the taps and tower look-ups of a
        // case all refer to one spot of the running level.
        spot_ = GameManager::getInstance()->getTowerRectVec().front();
    }

    // Looked up at each call and not kept, because each case replaces the battle and its layers.
    static TowerOptionLayer* options() { return findGameHome()->getTowerOptionLayer(); }
    TowerBase* towerOnSpot() const { return TowerManager::getInstance()->getTowerInSpot(spot_); }

    void openBuildMenu() {
        // Needs an empty spot: a tap on a standing tower opens the upgrade menu instead.
        tapMapPoint({spot_.getMidX(), spot_.getMidY()});
        ASSERT_TRUE(options()->getBuildMenu()->isMenuOpen());
    }

    void buildArrowTower() { ASSERT_NE(buildTower(spot_, TowerKind::kArrow), nullptr); }

    void openUpgradeMenu() {
        buildArrowTower();
        const engine::Rect box = towerOnSpot()->getBoundingBox();
        tapMapPoint({box.getMidX(), box.getMidY()});
        ASSERT_TRUE(options()->getUpgradeMenu()->isMenuOpen());
        // Read after the tower has been paid for, so later checks add or subtract just the price
        // of the upgrade or the sale.
        goldBefore_ = hud()->getCurrMoney();
    }

    // A battle that opens on the level's tip, which takes every touch until it is dismissed.
    void showTheLevelsTip() {
        // Replaces the battle that startPlaying has already begun. The switched-on tip does not
        // leak into the next case, because startPlaying sets open_prompt back to 0.
        leaveBattle();
        updateLevel(kLevel, "open_prompt = 1, prompt_type = 2");
        ASSERT_NE(startBattle(kLevel), nullptr);
        ASSERT_NE(findChild<PromptLayer>(findGameHome()), nullptr);
    }

    void tapPause() { tapButton(harness_, hud()->getPauseButton()); }
    void tapSpeed() { tapButton(harness_, hud()->getSpeedButton()); }
    static void loseAllLife() { GameEvents::send(GameEvents::LifeChange{1000}); }

    // Searches by type among the HUD's children and gives null when no pause screen is open, which
    // the checks use as the sign of a running battle.
    static PauseLayer* pauseScreen() { return findChild<PauseLayer>(hud()); }
    static bool paused() { return engine::Director::getInstance().isPaused(); }
    static int ticksPerFrame() { return engine::Director::getInstance().getTicksPerFrame(); }

    void expectTowerOfKind(int kind) const {
        // Stops here if the spot is empty, since the next lines read through the pointer. Grade 1
        // confirms a newly built tower.
        ASSERT_NE(towerOnSpot(), nullptr);
        EXPECT_EQ(towerOnSpot()->getCurrTowerInfo().towerType, kind);
        EXPECT_EQ(towerOnSpot()->getCurrTowerInfo().towerGrade, 1);
    }

    static void expectPausedOnThePauseScreen() {
        EXPECT_NE(pauseScreen(), nullptr);
        EXPECT_TRUE(paused());
    }

    static void expectPlaying() {
        EXPECT_EQ(pauseScreen(), nullptr);
        EXPECT_FALSE(paused());
    }

    // Compares the director's speed, the HUD's number and the button's picture, as any of them
    // could change without the others.
    static void expectSpeed(int speed) {
        EXPECT_EQ(ticksPerFrame(), speed);
        EXPECT_EQ(hud()->getShownSpeed(), speed);
        auto* image = dynamic_cast<engine::Sprite*>(hud()->getSpeedButton()->getNormalImage());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getSpriteFrame(), engine::SpriteFrameCache::getInstance().findSpriteFrame(
                                               "home_speed_" + std::to_string(speed) + ".png"));
    }

    // The arguments follow the buttons from left to right, which is also the order of the keys Q,
    // W and E.
    static void expectCharges(int ice, int bomb, int bigBomb) {
        EXPECT_EQ(UserDefaultUtil::getIceSkillNum(), ice);
        EXPECT_EQ(UserDefaultUtil::getBombSkillNum(), bomb);
        EXPECT_EQ(UserDefaultUtil::getBigBombSkillNum(), bigBomb);
    }

    static void expectNoSkillInUse() {
        GameManager* game = GameManager::getInstance();
        EXPECT_FALSE(game->getIsInUseIce());
        EXPECT_FALSE(game->getIsBombBeingAimed());
        EXPECT_FALSE(game->getIsInUseBigBomb());
    }

    std::vector<KeyCase> keyCases();

    engine::Rect spot_;
    // Written by openUpgradeMenu alone, so a check may use it just in cases that prepare with that
    // helper.
    int goldBefore_ = 0;
};

std::vector<HotKeysTest::KeyCase> HotKeysTest::keyCases() {
    auto nothing = [] {};
    // Returns a check that keeps its own copy of kind. The check runs long after this call has
    // returned, so a reference to the parameter would be dangling.
    auto build = [this](int kind) { return [this, kind] { expectTowerOfKind(kind); }; };
    return {
        // The build menu's buttons, in the order the menu reads: arrow and turret over thunder
        // and venom.
        {"OneBuildsAnArrowTower", '1', [this] { openBuildMenu(); }, true, build(TowerKind::kArrow)},
        {"TwoBuildsATurret", '2', [this] { openBuildMenu(); }, true, build(TowerKind::kTurret)},
        {"ThreeBuildsAThunderTower", '3', [this] { openBuildMenu(); }, true,
         build(TowerKind::kThunder)},
        {"FourBuildsAVenomTower", '4', [this] { openBuildMenu(); }, true, build(TowerKind::kVenom)},
        {"ABuildKeyNeedsTheBuildMenuOpen", '1', nothing, false,
         [] { EXPECT_TRUE(TowerManager::getInstance()->getTowerVec().empty()); }},
        // The button stays pressable and refuses, as it does for the player.
        {"ABuildKeyForATowerTheGoldCannotPayBuildsNothing", '2',
         [this] {
             // The menu opens while there is gold; then the gold is emptied and one frame runs
             // before the key is pressed. The tap is made and returns true, but no tower appears
             // and the menu stays open.
             openBuildMenu();
             hud()->setCurrMoney(0);
             harness_.step(1);
         },
         true,
         [this] {
             EXPECT_EQ(towerOnSpot(), nullptr);
             EXPECT_TRUE(options()->getBuildMenu()->isMenuOpen());
         }},

        {"UUpgradesTheTowerOfTheOpenMenu", 'U', [this] { openUpgradeMenu(); }, true,
         [this] {
             ASSERT_NE(towerOnSpot(), nullptr);
             EXPECT_EQ(towerOnSpot()->getCurrTowerInfo().towerGrade, 2);
             // The price belongs to the grade being left: going from grade 1 to 2 costs the
             // updateSpend of grade 1.
             const TowerInfo first = GameManager::getInstance()->getTowerInfo(TowerKind::kArrow, 1);
             EXPECT_EQ(hud()->getCurrMoney(), goldBefore_ - first.updateSpend);
         }},
        {"SSellsTheTowerOfTheOpenMenu", 'S', [this] { openUpgradeMenu(); }, true,
         [this] {
             EXPECT_EQ(towerOnSpot(), nullptr);
             const TowerInfo first = GameManager::getInstance()->getTowerInfo(TowerKind::kArrow, 1);
             // A sale pays back the cancelGiveback of the grade the tower has, here grade 1, on
             // top of the gold left after building.
             EXPECT_EQ(hud()->getCurrMoney(), goldBefore_ + first.cancelGiveback);
         }},
        {"UNeedsTheUpgradeMenuOpen", 'U', [this] { buildArrowTower(); }, false,
         [this] {
             // The tower is there but its menu is closed, so the key has no button to tap and must
             // not reach the tower directly.
             ASSERT_NE(towerOnSpot(), nullptr);
             EXPECT_EQ(towerOnSpot()->getCurrTowerInfo().towerGrade, 1);
         }},
        {"SNeedsTheUpgradeMenuOpen", 'S', [this] { buildArrowTower(); }, false,
         [this] { EXPECT_NE(towerOnSpot(), nullptr); }},

        // The HUD's skills, left to right.
        {"QFreezesTheMonsters", 'Q', nothing, true,
         [] {
             EXPECT_TRUE(GameManager::getInstance()->getIsInUseIce());
             // Ice is paid for as soon as it is used: 3 charges become 2.
             expectCharges(kCharges - 1, kCharges, kCharges);
         }},
        {"WArmsTheBomb", 'W', nothing, true,
         [] {
             EXPECT_TRUE(GameManager::getInstance()->getIsBombBeingAimed());
             // Aiming costs nothing yet. The charge is taken once the bomb has been dropped, as
             // the test of the whole bomb run shows.
             expectCharges(kCharges, kCharges, kCharges);
         }},
        {"WAgainCallsTheAimedBombOff", 'W', [this] { tapButton(harness_, hud()->getBombButton()); },
         true,
         [] {
             EXPECT_FALSE(GameManager::getInstance()->getIsBombBeingAimed());
             // Nothing was taken for aiming, so calling the bomb off must not give a charge back
             // either.
             expectCharges(kCharges, kCharges, kCharges);
         }},
        {"EDropsTheBigBomb", 'E', nothing, true,
         [] { EXPECT_TRUE(GameManager::getInstance()->getIsInUseBigBomb()); }},
        {"ASkillKeyWithoutChargesOffersThemForGems", 'Q',
         [] {
             UserDefaultUtil::setIceSkillNum(0);
             // The stored count changed without an event, so the HUD is told directly to read it
             // again before the key is pressed.
             hud()->updateSkillNum();
         },
         true,
         [] {
             EXPECT_NE(findChild<ExchangeLayer>(hud()), nullptr);
             EXPECT_FALSE(GameManager::getInstance()->getIsInUseIce());
         }},

        {"SpacePauses", ' ', nothing, true, [] { expectPausedOnThePauseScreen(); }},
        {"PPauses", 'P', nothing, true, [] { expectPausedOnThePauseScreen(); }},
        {"SpaceGoesOnFromThePauseScreen", ' ', [this] { tapPause(); }, true,
         [] { expectPlaying(); }},
        {"PGoesOnFromThePauseScreen", 'P', [this] { tapPause(); }, true, [] { expectPlaying(); }},
        {"EscapePauses", HotKeys::kEscape, nothing, true, [] { expectPausedOnThePauseScreen(); }},
        {"EscapeClosesThePauseScreen", HotKeys::kEscape, [this] { tapPause(); }, true,
         [] { expectPlaying(); }},
        {"EscapeClosesTheBuildMenuBeforeItPauses", HotKeys::kEscape, [this] { openBuildMenu(); },
         true,
         [this] {
             // One press closes one thing. The menu goes, and the battle must still be running, so
             // the same key has not also paused it.
             EXPECT_FALSE(options()->getBuildMenu()->isMenuOpen());
             EXPECT_EQ(towerOnSpot(), nullptr);
             expectPlaying();
         }},
        {"CancelClosesTheBuildMenu", HotKeys::kCancel, [this] { openBuildMenu(); }, true,
         [this] {
             // Cancel closes what is open in the same way as Escape. They differ when nothing is
             // open: Escape then pauses, while Cancel makes no tap and returns false.
             EXPECT_FALSE(options()->getBuildMenu()->isMenuOpen());
             EXPECT_FALSE(options()->getProhibitSprite()->isVisible());
             EXPECT_EQ(towerOnSpot(), nullptr);
             expectPlaying();
         }},
        {"CancelClosesTheUpgradeMenu", HotKeys::kCancel, [this] { openUpgradeMenu(); }, true,
         [this] {
             EXPECT_FALSE(options()->getUpgradeMenu()->isMenuOpen());
             expectTowerOfKind(TowerKind::kArrow);
             EXPECT_EQ(hud()->getCurrMoney(), goldBefore_);
         }},
        {"CancelClosesThePauseScreen", HotKeys::kCancel, [this] { tapPause(); }, true,
         [] { expectPlaying(); }},
        {"CancelWithNothingOpenNeverPauses", HotKeys::kCancel, nothing, false,
         [] { expectPlaying(); }},
        {"EscapeCallsOffAnAimedBombAndDoesNotPause", HotKeys::kEscape,
         [this] { tapButton(harness_, hud()->getBombButton()); }, true,
         [] {
             EXPECT_FALSE(GameManager::getInstance()->getIsBombBeingAimed());
             expectCharges(kCharges, kCharges, kCharges);
             expectPlaying();
         }},
        {"CancelCallsOffAnAimedBomb", HotKeys::kCancel,
         [this] { tapButton(harness_, hud()->getBombButton()); }, true,
         [] {
             EXPECT_FALSE(GameManager::getInstance()->getIsBombBeingAimed());
             expectCharges(kCharges, kCharges, kCharges);
             expectPlaying();
         }},

        {"FDoublesTheSpeed", 'F', nothing, true, [] { expectSpeed(2); }},
        {"FThenTriplesIt", 'F', [this] { tapSpeed(); }, true, [] { expectSpeed(3); }},
        {"FAfterTheFastestIsNormalAgain", 'F',
         [this] {
             // Two taps take the speed from 1 to 3, so the key makes the step that leads back to
             // 1.
             tapSpeed();
             tapSpeed();
         },
         true, [] { expectSpeed(1); }},
        {"ALowerCaseLetterIsItsKey", 'f', nothing, true, [] { expectSpeed(2); }},
        {"AKeyOfNoButtonDoesNothing", 'X', nothing, false,
         [] {
             expectPlaying();
             expectSpeed(1);
             expectNoSkillInUse();
         }},

        // A screen over the battle takes the key's tap, as it takes the player's.
        {"ThePauseScreenTakesABuildKey", '1',
         [this] {
             // The menu stays open beneath the pause screen. The key still taps where its button
             // lies, but the upper screen receives that tap, so press returns true and nothing is
             // built.
             openBuildMenu();
             tapPause();
         },
         true,
         [this] {
             EXPECT_EQ(towerOnSpot(), nullptr);
             expectPausedOnThePauseScreen();
         }},
        {"ThePauseScreenTakesTheUpgradeKey", 'U',
         [this] {
             openUpgradeMenu();
             tapPause();
         },
         true,
         [this] {
             ASSERT_NE(towerOnSpot(), nullptr);
             EXPECT_EQ(towerOnSpot()->getCurrTowerInfo().towerGrade, 1);
             EXPECT_EQ(hud()->getCurrMoney(), goldBefore_);
         }},
        {"ThePauseScreenTakesASkillKey", 'E', [this] { tapPause(); }, true,
         [] {
             expectNoSkillInUse();
             expectPausedOnThePauseScreen();
         }},
        {"ThePauseScreenTakesTheSpeedKey", 'F', [this] { tapPause(); }, true,
         [] {
             // Had the tap reached the speed button, this would be 2.
             expectSpeed(1);
             expectPausedOnThePauseScreen();
         }},
        {"TheReviveOfferTakesThePauseKey", 'P', [] { loseAllLife(); }, true,
         [] {
             EXPECT_NE(findChild<ReliveLayer>(hud()), nullptr);
             EXPECT_EQ(pauseScreen(), nullptr);
         }},
        {"TheReviveOfferTakesTheSpeedKeyAndShowsAtNormalSpeed", 'F',
         [this] {
             // The battle runs at double speed before life runs out. The offer resets it to 1, and
             // the key must not raise it again through the revive screen.
             tapSpeed();
             loseAllLife();
         },
         true,
         [] {
             EXPECT_NE(findChild<ReliveLayer>(hud()), nullptr);
             expectSpeed(1);
         }},
        {"TheDefeatTakesEscape", HotKeys::kEscape,
         [] { GameEvents::send(GameEvents::GameStatusChange{GameEvents::GameStatus::GaveUp}); },
         true,
         [] {
             EXPECT_NE(findChild<FailLayer>(hud()), nullptr);
             EXPECT_EQ(pauseScreen(), nullptr);
         }},
        {"TheCountDownTakesTheSkillAndSpeedKeys", 'Q',
         [this] {
             // A restart brings the count-down back. F is pressed during the preparation and Q by
             // the table, so one case covers both keys; speed 1 and full charges show that neither
             // got through.
             GameEvents::send(GameEvents::RestartGame{});
             ASSERT_NE(findGameHome()->getCountDownLayer(), nullptr);
             EXPECT_TRUE(HotKeys::press('F'));
         },
         true,
         [] {
             expectNoSkillInUse();
             expectCharges(kCharges, kCharges, kCharges);
             expectSpeed(1);
         }},
        {"TheLevelsTipTakesThePauseKey", 'P', [this] { showTheLevelsTip(); }, true,
         [] {
             EXPECT_EQ(pauseScreen(), nullptr);
             EXPECT_FALSE(paused());
         }},
        {"TheLevelsTipTakesEscape", HotKeys::kEscape, [this] { showTheLevelsTip(); }, true,
         [] {
             // Escape does not dismiss the tip either: its tap is taken, and the tip is still
             // there afterwards.
             EXPECT_NE(findChild<PromptLayer>(findGameHome()), nullptr);
             EXPECT_EQ(pauseScreen(), nullptr);
             EXPECT_FALSE(paused());
         }},
    };
}

TEST_F(HotKeysTest, EachKeyActsAsATapOnItsButtonAndAScreenOverTheButtonTakesIt) {
    // The table is built once, before the first battle, and the loop keeps it alive until the end.
    // Each row then gets its own battle, so gold, towers and charges from one row cannot affect
    // the next.
    for (const KeyCase& c : keyCases()) {
        SCOPED_TRACE(c.name);
        startPlaying();
        c.prepare();
        EXPECT_EQ(HotKeys::press(c.key), c.tapped);
        // No frame runs between the key and this check, so the effects have to be in place by the
        // time press returns.
        c.expectEnd();
    }
}

TEST_F(HotKeysTest, TheBombKeyArmsTheBombAndAClickOnTheMapDropsIt) {
    startPlaying();
    ASSERT_TRUE(HotKeys::press('W'));
    harness_.tap(MapTouches::freeScreenPoint());
    // This flag tells a dropped bomb from an aimed one. Five seconds later the bomb is done, no
    // skill is in use and one of the 3 charges is gone.
    EXPECT_TRUE(GameManager::getInstance()->getIsInUseBombAndTouch());
    harness_.advance(5);
    expectNoSkillInUse();
    expectCharges(kCharges, kCharges - 1, kCharges);
}

TEST_F(HotKeysTest, TheObserverHearsEveryKeyInUpperCaseBeforeItActs) {
    startPlaying();
    std::string heard;
    // Notes the pause state at the moment each key is heard, which is what shows whether the
    // observer is called before or after the key acts.
    std::vector<bool> pausedWhenHeard;
    HotKeys::setPressObserver([&](char key) {
        heard += key;
        pausedWhenHeard.push_back(paused());
    });
    HotKeys::press('p');
    HotKeys::press('x');
    HotKeys::press(HotKeys::kEscape);
    // The lower-case keys arrive as "P" and "X", and X is heard although it has no button. The
    // byte \x1b is Escape.
    EXPECT_EQ(heard, "PX\x1b");
    // P is heard while the battle still runs, so the pause comes after it. X and Escape are heard
    // while paused, and Escape closes the pause screen only after that, as the last check
    // confirms.
    EXPECT_EQ(pausedWhenHeard, (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(paused());
}

TEST_F(HotKeysTest, KeysOutsideABattleTapNothing) {
    startPlaying();
    // A battle is started and left first, so the keys are tried when there has been something to
    // tap, and buttons of the departed battle must no longer be found.
    leaveBattle();
    // Holds a build key, both tower keys, the three skill keys and the pause, speed, Space and
    // Escape keys, so each group is tried at least once.
    for (char key : std::string("1USQWEPF \x1b")) {
        EXPECT_FALSE(HotKeys::press(key)) << key;
    }
}

}  // namespace
