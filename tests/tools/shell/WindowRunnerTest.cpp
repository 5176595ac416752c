#include "tools/shell/WindowRunner.h"

#include <gtest/gtest.h>

#include "tests/scenes/BattleSceneFixture.h"
#include "ui/CountDownLayer.h"
#include "ui/HomeControllerLayer.h"

namespace {

class WindowRunnerTest : public BattleSceneFixture {};

TEST_F(WindowRunnerTest, EscapeTapsTheBattlesPauseButton) {
    // A level that opens straight on the count-down.
    updateLevel(3, "open_prompt = 0");
    ASSERT_NE(startBattle(3), nullptr);
    // The count-down keeps the battle untouchable until it is over.
    harness_.advance(CountDownLayer::kStartGameDelay + 0.1);
    WindowRunner::pressPauseButton();
    ASSERT_EQ(screenRequests().size(), 1u);
    EXPECT_EQ(screenRequests()[0].screen, Screen::Pause);
}

TEST_F(WindowRunnerTest, EscapeDoesNothingWhereAPlayersTapWouldNotReachTheButton) {
    // The level's tip covers the battle and takes every touch until it is dismissed.
    updateLevel(3, "open_prompt = 1, prompt_type = 2");
    ASSERT_NE(startBattle(3), nullptr);
    WindowRunner::pressPauseButton();
    EXPECT_TRUE(screenRequests().empty());
}

}  // namespace
