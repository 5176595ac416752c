/*
 * Checks the prompt shown over a battle: its panel and button layout, the animated hand that one
 * kind carries, and what pressing OK sets off. Each test writes the sheet for the wanted kind
 * first, then creates the prompt and puts it in the scene. Time is moved on by the harness to
 * watch the hand, and recorded events and touches show how the prompt deals with the game around
 * it.
 */
#include "ui/PromptLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/GameEvents.h"
#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "tests/ui/BattleUiFixture.h"
#include "util/Config.h"

namespace {

constexpr float kButtonHeight = 60;

class PromptLayerTest : public BattleUiFixture {
protected:
    // The kind is part of the sheet's file name, so each kind needs its own file. Panel height is
    // a parameter because the button's place depends on it.
    void writeSheet(int promptType, float panelHeight) {
        SheetFixture::write(
            harness_, "themes/layer/prompt/prompt_" + std::to_string(promptType) + "_en.plist",
            {{"prompt_bg.png", {600, panelHeight}},
             {"prompt_ok.png", {160, kButtonHeight}},
             {"prompt_ok_on.png", {160, kButtonHeight}},
             {"prompt_click_1.png", {50, 70}},
             {"prompt_click_2.png", {50, 70}}});
    }

    PromptLayer* showPrompt(int promptType, float panelHeight = 300) {
        // The sheet has to be written before create, which builds the prompt from its pictures.
        writeSheet(promptType, panelHeight);
        PromptLayer* prompt = PromptLayer::create(promptType);
        scene_->addChild(prompt);
        return prompt;
    }
};

TEST_F(PromptLayerTest, OnlyTheFirstKindShowsTheHandAtTheLowerLeft) {
    for (int type = 1; type <= 6; ++type) {
        SCOPED_TRACE("type " + std::to_string(type));
        PromptLayer* prompt = showPrompt(type);
        EXPECT_EQ(prompt->getPromptType(), type);
        if (type == PromptLayer::kHandPromptType) {
            ASSERT_NE(prompt->getHand(), nullptr);
            // 0.6 of the 50 x 70 picture puts the hand's position at (30, 42), near the lower left
            // corner.
            EXPECT_EQ(prompt->getHand()->getPosition(), engine::Vec2(0.6f * 50, 0.6f * 70));
            EXPECT_GT(prompt->getHand()->getNumberOfRunningActions(), 0u);
        } else {
            EXPECT_EQ(prompt->getHand(), nullptr);
        }
        prompt->removeFromParent();
    }
}

// Looks at 0.9, 1.6 and 2.1 seconds: first picture, second picture, first again. The unchanged
// position at the end shows that the hand animates by swapping pictures, not by moving.
TEST_F(PromptLayerTest, TheHandWaitsOneSecondThenAnimates) {
    PromptLayer* prompt = showPrompt(1);
    engine::Sprite* hand = prompt->getHand();
    auto& cache = engine::SpriteFrameCache::getInstance();
    harness_.advance(0.9);
    EXPECT_EQ(hand->getSpriteFrame(), cache.findSpriteFrame("prompt_click_1.png"));
    harness_.advance(0.7);
    EXPECT_EQ(hand->getSpriteFrame(), cache.findSpriteFrame("prompt_click_2.png"));
    harness_.advance(0.5);
    EXPECT_EQ(hand->getSpriteFrame(), cache.findSpriteFrame("prompt_click_1.png"));
    EXPECT_EQ(hand->getPosition(), engine::Vec2(0.6f * 50, 0.6f * 70));
}

// With a 300-point panel the button lands at 422.4 - 150 - 12 = 260.4. With 800 points the same
// sum gives 10.4, which would push the button partly off the screen, so its own height of 60 is
// used instead.
TEST_F(PromptLayerTest, TheOkButtonSitsBelowThePanelButNeverBelowItsOwnHeight) {
    struct Case {
        float panelHeight;
        float buttonY;
    };
    // The panel is centred at 0.55 of the 768-point screen: 422.4.
    const Case cases[] = {
        {300, 422.4f - 150 - 0.2f * kButtonHeight},
        {800, kButtonHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("panel " + std::to_string(c.panelHeight));
        PromptLayer* prompt = showPrompt(2, c.panelHeight);
        EXPECT_EQ(prompt->getPanel()->getPosition(), engine::Vec2(512, 0.55f * 768));
        EXPECT_FLOAT_EQ(prompt->getOkButton()->getPositionX(), 512);
        EXPECT_NEAR(prompt->getOkButton()->getPositionY(), c.buttonY, 1e-3);
        prompt->removeFromParent();
        // Both cases use the same frame names, so the cached 300-point panel has to go before the
        // 800-point one can be picked up.
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    }
}

TEST_F(PromptLayerTest, OkStartsTheCountDownAndTakesThePromptAway) {
    recordEvents({GameEvents::CountDownGame::kName});
    addLayerBelow(0);

    PromptLayer* prompt = showPrompt(3);
    // Pressing OK removes the prompt from the scene, and this extra reference keeps it alive so
    // its parent can still be read afterwards.
    prompt->retain();
    // A tap beside the button is swallowed and must not start the countdown.
    harness_.tap({20, 20});
    EXPECT_EQ(touchesBelow_, 0);
    EXPECT_TRUE(takeEvents().empty());

    harness_.tap(prompt->getOkButton()->getPosition());
    EXPECT_EQ(takeEvents(), std::vector<std::string>{GameEvents::CountDownGame::kName});
    EXPECT_EQ(prompt->getParent(), nullptr);
    // Stops the test here if no sound was played, since back() on an empty list is undefined.
    ASSERT_FALSE(harness_.audio().playedEffects.empty());
    EXPECT_EQ(harness_.audio().playedEffects.back().path, SOUND_FILE_ONCLICK);
    prompt->release();

    harness_.tap({20, 20});
    EXPECT_EQ(touchesBelow_, 1);
}

}  // namespace
