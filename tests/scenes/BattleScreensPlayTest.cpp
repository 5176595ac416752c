/*
 * Taps through the game's own battle screens and checks where each one leads and what it stores. A
 * test starts a level, waits out the count-down, sends the event that ends the battle, then looks
 * up the screen that came over the HUD and taps one of its buttons. Screens, outcome and life are
 * read from the running battle, while stars, gems and opened levels come from the progress store.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/GameApplication.h"
#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "scenes/GameHome.h"
#include "scenes/GameLevel.h"
#include "storage/UserDefaultUtil.h"
#include "tests/scenes/BattleSceneFixture.h"
#include "ui/AllPassLayer.h"
#include "ui/CountDownLayer.h"
#include "ui/FailLayer.h"
#include "ui/HomeControllerLayer.h"
#include "ui/PauseLayer.h"
#include "ui/ReliveLayer.h"
#include "ui/SuccessLayer.h"

namespace {

using Outcome = HomeControllerLayer::Outcome;

// Battles of the shipped page with the game's own screens, answered by taps on their buttons;
// the ends of the battles are sent as the battle sends them (the map cleared, monsters through).
class BattleScreensPlayTest : public BattleSceneFixture {
protected:
    void SetUp() override {
        BattleSceneFixture::SetUp();
        engine::FileUtils::getInstance().addSearchPath(HEARTHWARD_RES_DIR);
        GameApplication().preLoadSource();
        GameApplication().installScreens();
        UserDefaultUtil::setHavaShowGuide(true);
        // startBattle writes only the map sheet of the level it is given. The win's Continue
        // button starts the next level without it, so the sheets of levels 1 to 12 are written
        // here, and their prompts are switched off.
        for (int level = 1; level <= 12; ++level) {
            updateLevel(level, "open_prompt = 0");
            writeMapSheet(level);
        }
    }

    // Plays `levelNum` past its count-down.
    void startPlaying(int levelNum) {
        ASSERT_NE(startBattle(levelNum), nullptr);
        waitForCountDown();
    }

    // The extra half second carries the wait past the end of the count-down, when the monster
    // builder must exist. The pause check matters after a win or a pause screen, whose button must
    // have set the director running again.
    void waitForCountDown() {
        harness_.advance(CountDownLayer::kStartGameDelay + 0.5);
        ASSERT_NE(findGameHome()->getMonsterBuilder(), nullptr);
        ASSERT_FALSE(engine::Director::getInstance().isPaused());
    }

    // Searches the direct children of the HUD of the battle now running, so it still works after a
    // restart or a next level. Null means the screen is not up.
    template <typename T>
    T* screen() const {
        return findChild<T>(hud());
    }

    static void clearTheMap() {
        GameEvents::send(GameEvents::GameStatusChange{GameEvents::GameStatus::AllWavesCleared});
    }
    // The tests count on 1000 covering all the life left, so one event is enough to lose.
    static void loseAllLife() { GameEvents::send(GameEvents::LifeChange{1000}); }

    // A replaced scene starts running with the next frame, hence the step before looking.
    bool levelSelectionShown() {
        harness_.step(1);
        engine::Scene* running = engine::Director::getInstance().getRunningScene();
        return running && findChild<GameLevel>(running) != nullptr;
    }
};

TEST_F(BattleScreensPlayTest, AWinLeadsToTheNextLevelALossBackIntoTheLevelAndPauseOut) {
    UserDefaultUtil::setUserGemStone(20);
    startPlaying(1);
    clearTheMap();
    ASSERT_NE(screen<SuccessLayer>(), nullptr);
    EXPECT_EQ(UserDefaultUtil::getUserLevelStar(kPageId, 1), 3);
    EXPECT_EQ(UserDefaultUtil::getUserLevelID(kPageId), 2);
    // The win adds 6 gems to the 20 stored above.
    EXPECT_EQ(UserDefaultUtil::getUserGemStone(), 26);
    harness_.advance(1);
    EXPECT_TRUE(engine::Director::getInstance().isPaused());

    tapButton(harness_, screen<SuccessLayer>()->getContinueButton());
    EXPECT_EQ(GameManager::getInstance()->getCurrLevelNum(), 2);
    EXPECT_EQ(UserDefaultUtil::getCurrPlayLevelID(), 2);
    waitForCountDown();
    EXPECT_EQ(hud()->getOutcome(), Outcome::Playing);

    // Lost, revived with gems, lost again: the defeat screen, and again from the start.
    loseAllLife();
    ASSERT_NE(screen<ReliveLayer>(), nullptr);
    tapButton(harness_, screen<ReliveLayer>()->getReliveWithGemsButton());
    EXPECT_EQ(screen<ReliveLayer>(), nullptr);
    EXPECT_EQ(hud()->getOutcome(), Outcome::Playing);
    EXPECT_EQ(hud()->getCurrLife(), HomeControllerLayer::kReliveLife);
    // Reviving costs 20 gems: 26 - 20 = 6.
    EXPECT_EQ(UserDefaultUtil::getUserGemStone(), 6);
    harness_.advance(1);
    loseAllLife();
    ASSERT_NE(screen<FailLayer>(), nullptr);
    EXPECT_EQ(screen<ReliveLayer>(), nullptr);
    tapButton(harness_, screen<FailLayer>()->getAgainButton());
    EXPECT_EQ(GameManager::getInstance()->getCurrLevelNum(), 2);
    EXPECT_EQ(hud()->getOutcome(), Outcome::Playing);
    // A new start gives the full life back, not the smaller amount a revival grants.
    EXPECT_EQ(hud()->getCurrLife(), hud()->getMaxLife());
    waitForCountDown();

    tapButton(harness_, hud()->getPauseButton());
    ASSERT_NE(screen<PauseLayer>(), nullptr);
    tapButton(harness_, screen<PauseLayer>()->getRestartButton());
    waitForCountDown();
    tapButton(harness_, hud()->getPauseButton());
    tapButton(harness_, screen<PauseLayer>()->getSelectLevelButton());
    EXPECT_TRUE(levelSelectionShown());
    EXPECT_FALSE(engine::Director::getInstance().isPaused());
}

TEST_F(BattleScreensPlayTest, ThePagesLastLevelWonLeadsToAllPassedAndPlayAgain) {
    // Level 12 has to be the highest opened one, as it would be for a player who has won the first
    // eleven.
    UserDefaultUtil::setUserLevelID(kPageId, 12);
    startPlaying(12);
    clearTheMap();
    harness_.advance(1);
    tapButton(harness_, screen<SuccessLayer>()->getContinueButton());
    ASSERT_NE(screen<AllPassLayer>(), nullptr);
    EXPECT_TRUE(UserDefaultUtil::getIsAllPassLevel(kPageId));
    tapButton(harness_, screen<AllPassLayer>()->getReplayButton());
    EXPECT_TRUE(levelSelectionShown());
    EXPECT_EQ(UserDefaultUtil::getUserLevelID(kPageId), 1);
    EXPECT_EQ(UserDefaultUtil::getCurrPlayLevelID(), 1);
}

}  // namespace
