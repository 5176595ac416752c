#include <gtest/gtest.h>

#include "battle/GameManager.h"
#include "battle/TowerManager.h"
#include "scenes/GameHome.h"
#include "tests/scenes/BattleSceneFixture.h"
#include "tests/scenes/BattleState.h"
#include "ui/CountDownLayer.h"
#include "ui/HomeControllerLayer.h"
#include "ui/PromptLayer.h"

namespace {

// The same scripted battle, drawn on every frame and not drawn at all, must come out the same:
// drawing is a view of the battle, never a part of its rules.
class DrawingDeterminismTest : public BattleSceneFixture {
protected:
    static constexpr int kLevel = 2;
    static constexpr double kTickSeconds = 0.5;
    static constexpr double kBattleSeconds = 90;

    BattleState playScriptedBattle(bool drawing) {
        harness_.backend().setDrawing(drawing);
        GameHome* home = startBattle(kLevel);
        if (PromptLayer* prompt = findChild<PromptLayer>(home)) {
            tapButton(harness_, prompt->getOkButton());
        }
        harness_.advance(CountDownLayer::kStartGameDelay + kTickSeconds);
        for (double t = 0; t < kBattleSeconds; t += kTickSeconds) {
            harness_.advance(kTickSeconds);
            buildOnTheFirstFreeSpot();
        }
        return BattleState::of(*hud());
    }
};

TEST_F(DrawingDeterminismTest, ABattleEndsInTheSameStateWhetherItsFramesAreDrawnOrNot) {
    const BattleState drawn = playScriptedBattle(true);
    const BattleState undrawn = playScriptedBattle(false);

    // A battle that did something: monsters on the paths and towers hitting them.
    ASSERT_FALSE(drawn.monsters.empty());
    ASSERT_FALSE(drawn.towers.empty());
    EXPECT_EQ(drawn, undrawn);
    // Every frame drawn checked the boxes of the subtrees the culling may skip.
    EXPECT_EQ(harness_.backend().getHeadlessRenderer().staleSubtreeBoxesSeen(), 0u);
}

}  // namespace
