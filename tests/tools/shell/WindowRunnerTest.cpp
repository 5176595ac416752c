/*
 * Checks what Escape does to a battle. Two tests call pressPauseButton directly and look at the
 * recorded screen requests, once when the button can be reached and once when a tip covers it. The
 * third uses the real pause screen and shows that pressEscape works as a toggle.
 */
#include "tools/shell/WindowRunner.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/GameApplication.h"
#include "engine/assets/FileUtils.h"

#include "tests/scenes/BattleSceneFixture.h"
#include "ui/BattleScreensOnHud.h"
#include "ui/CountDownLayer.h"
#include "ui/HomeControllerLayer.h"
#include "ui/PauseLayer.h"

namespace {

class WindowRunnerTest : public BattleSceneFixture {};

TEST_F(WindowRunnerTest, EscapeTapsTheBattlesPauseButton) {
    // A level that opens straight on the count-down.
    updateLevel(3, "open_prompt = 0");
    ASSERT_NE(startBattle(3), nullptr);
    // The count-down keeps the battle untouchable until it is over.
    harness_.advance(CountDownLayer::kStartGameDelay + 0.1);
    // Called after the count-down, with 0.1 to spare, so the touch can reach the button.
    WindowRunner::pressPauseButton();
    ASSERT_EQ(screenRequests().size(), 1u);
    EXPECT_EQ(screenRequests()[0].screen, Screen::Pause);
}

TEST_F(WindowRunnerTest, EscapeDoesNothingWhereAPlayersTapWouldNotReachTheButton) {
    // The level's tip covers the battle and takes every touch until it is dismissed.
    updateLevel(3, "open_prompt = 1, prompt_type = 2");
    ASSERT_NE(startBattle(3), nullptr);
    // No time is advanced and the tip is not dismissed, so it still covers the button.
    WindowRunner::pressPauseButton();
    EXPECT_TRUE(screenRequests().empty());
}

TEST_F(WindowRunnerTest, EscapeOpensThePauseScreenAndClosesItAgain) {
    // The pause screen must really open on the HUD here, so this implementation has to be in place
    // before the battle starts.
    BattleScreens::setInstance(std::make_unique<BattleScreensOnHud>());
    engine::FileUtils::getInstance().addSearchPath(HEARTHWARD_RES_DIR);
    GameApplication().preLoadSource();
    updateLevel(3, "open_prompt = 0");
    ASSERT_NE(startBattle(3), nullptr);
    harness_.advance(CountDownLayer::kStartGameDelay + 0.1);

    WindowRunner::pressEscape();
    EXPECT_NE(findChild<PauseLayer>(hud()), nullptr);
    EXPECT_TRUE(engine::Director::getInstance().isPaused());
    WindowRunner::pressEscape();
    EXPECT_EQ(findChild<PauseLayer>(hud()), nullptr);
    EXPECT_FALSE(engine::Director::getInstance().isPaused());
}

}  // namespace
