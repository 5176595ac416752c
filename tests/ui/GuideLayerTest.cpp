/*
 * Walks the tower guide through its four steps by tapping and checks where it points, which tip it
 * shows and what it sends. The spot travels through GameManager: showGuide stores the rectangle
 * there and then creates the layer. The steps go by spot, build button, spot, upgrade button; each
 * sends a TowerGuide event, and the last one also asks for the count-down and removes the layer.
 */
#include "ui/GuideLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "tests/ui/BattleUiFixture.h"
#include "util/Config.h"

namespace {

const engine::Rect kSpot(400, 300, 84, 84);
const engine::Vec2 kSpotCentre(442, 342);
// Up and to the left of the centre by 0.7 of the spot's 84, which is 58.8. The point (383.2,
// 400.8) lies outside the spot, so a tap there cannot pass for one on the spot.
const engine::Vec2 kBuildButton(442 - 58.8f, 342 + 58.8f);
// One spot height above the centre, at y = 426, past the spot's top edge at 384.
const engine::Vec2 kUpgradeButton(442, 342 + 84);

class GuideLayerTest : public BattleUiFixture {
protected:
    void SetUp() override {
        BattleUiFixture::SetUp();
        SheetFixture::write(harness_, "themes/layer/guide/guide_en.plist",
                            {{"guide_circle.png", {100, 100}},
                             {"guide_click_1.png", {60, 80}},
                             {"guide_click_2.png", {60, 80}},
                             {"guide_build_tip.png", {300, 120}},
                             {"guide_upgrade_tip.png", {300, 120}}});
        auto& dispatcher = engine::Director::getInstance().getEventDispatcher();
        // Both listeners write to order_, so a test can see that "guide 4" comes before
        // "countdown". The payload is copied into guides_ to be checked after the event is over.
        dispatcher.addCustomEventListener(
            GameEvents::TowerGuide::kName, [this](engine::EventCustom* e) {
                guides_.push_back(*static_cast<GameEvents::TowerGuide*>(e->getUserData()));
                order_.push_back("guide " + std::to_string(guides_.back().step));
            });
        dispatcher.addCustomEventListener(
            GameEvents::CountDownGame::kName,
            [this](engine::EventCustom*) { order_.push_back("countdown"); });
    }

    // The rectangle has to be stored first, since create takes no arguments and the guide finds
    // its spot through GameManager.
    GuideLayer* showGuide(const engine::Rect& spot) {
        GameManager::getInstance()->setGuideTowerRect(spot);
        GuideLayer* guide = GuideLayer::create();
        scene_->addChild(guide, 1);
        return guide;
    }

    int clicks() { return effectsPlayed(SOUND_FILE_ONCLICK); }

    static bool shows(engine::Sprite* sprite, const char* frame) {
        return sprite && sprite->getSpriteFrame() ==
                             engine::SpriteFrameCache::getInstance().findSpriteFrame(frame);
    }

    std::vector<GameEvents::TowerGuide> guides_;
    std::vector<std::string> order_;
};

TEST_F(GuideLayerTest, EachStepAdvancesOnlyOnItsOwnHitArea) {
    GuideLayer* guide = showGuide(kSpot);
    // The last touch takes the guide out of the scene; this reference keeps it alive for the
    // checks after that, until the release at the end.
    guide->retain();
    struct Touch {
        engine::Vec2 at;
        int stepAfter;
        std::vector<std::string> sent;
    };
    // Wrong touches are mixed in: the build button does nothing at step 1, nor does the spot at
    // steps 2 and 4, or the upgrade button at step 3.
    const Touch touches[] = {
        {kBuildButton, 1, {}},
        {kSpotCentre, 2, {"guide 1"}},
        {kSpotCentre, 2, {}},
        {kBuildButton, 3, {"guide 2"}},
        {kUpgradeButton, 3, {}},
        {kSpotCentre, 4, {"guide 3"}},
        {kSpotCentre, 4, {}},
        {kUpgradeButton, GuideLayer::kFinishedStep, {"guide 4", "countdown"}},
    };
    int touchCount = 0;
    for (const Touch& touch : touches) {
        SCOPED_TRACE("touch " + std::to_string(touchCount));
        harness_.tap(touch.at);
        ++touchCount;
        EXPECT_EQ(guide->getStep(), touch.stepAfter);
        EXPECT_EQ(std::exchange(order_, {}), touch.sent);
        // A touch clicks even when it does not advance the guide, so clicks equal touches.
        EXPECT_EQ(clicks(), touchCount);
    }
    for (const auto& sent : guides_) {
        EXPECT_EQ(sent.rect, kSpot);
    }
    EXPECT_EQ(guide->getParent(), nullptr);
    guide->release();
}

TEST_F(GuideLayerTest, SwallowsEveryTouchWhileItRuns) {
    // Order 0 lies under the guide, which showGuide adds at 1.
    addLayerBelow(0);
    showGuide(kSpot);
    harness_.tap({10, 10});
    harness_.tap(kSpotCentre);
    EXPECT_EQ(touchesBelow_, 0);
}

TEST_F(GuideLayerTest, PointsAtTheSpotThenAtTheBuildButton) {
    GuideLayer* guide = showGuide(kSpot);
    ASSERT_NE(guide->getCircle(), nullptr);
    ASSERT_NE(guide->getHand(), nullptr);
    EXPECT_EQ(guide->getCircle()->getPosition(), kSpotCentre);
    EXPECT_EQ(guide->getHand()->getPosition(), engine::Vec2(442 + 60, 342 - 80));
    harness_.advance(0.5);
    // The hand has moved in from its start at (502, 262) to (454, 308.4), nearer the spot's
    // centre.
    EXPECT_EQ(guide->getHand()->getPosition(), engine::Vec2(442 + 0.2f * 60, 342 - 0.42f * 80));

    harness_.tap(kSpotCentre);
    EXPECT_EQ(guide->getCircle()->getPosition(), kBuildButton);
    harness_.advance(0.5);
    // The same offset of (12, -33.6), now measured from the build button.
    EXPECT_EQ(guide->getHand()->getPosition(), kBuildButton + engine::Vec2(0.2f * 60, -0.42f * 80));
}

TEST_F(GuideLayerTest, ShowsTheUpgradeTipOnceTheTowerIsBuilt) {
    GuideLayer* guide = showGuide(kSpot);
    EXPECT_TRUE(shows(guide->getTip(), "guide_build_tip.png"));
    EXPECT_EQ(guide->getTip()->getPosition(), engine::Vec2(0.7f * 1024, 0.5f * 768));
    // This tap leads to step 2, where the tower is still to be built, so the tip stays; it changes
    // with the tap on the build button.
    harness_.tap(kSpotCentre);
    EXPECT_TRUE(shows(guide->getTip(), "guide_build_tip.png"));
    harness_.tap(kBuildButton);
    EXPECT_TRUE(shows(guide->getTip(), "guide_upgrade_tip.png"));
    harness_.tap(kSpotCentre);
    EXPECT_TRUE(shows(guide->getTip(), "guide_upgrade_tip.png"));
}

TEST_F(GuideLayerTest, ASpotCentredAtOrBelowZeroShowsNoPointerButStillAdvances) {
    // The centres are (-42, 342), (442, -42) and (0, 342). One coordinate at or below zero is
    // enough to hide the pointer, and the last spot shows that exactly zero counts.
    const engine::Rect spots[] = {{-84, 300, 84, 84}, {400, -84, 84, 84}, {-42, 300, 84, 84}};
    for (const engine::Rect& spot : spots) {
        SCOPED_TRACE(std::to_string(spot.origin.x) + "," + std::to_string(spot.origin.y));
        GuideLayer* guide = showGuide(spot);
        EXPECT_EQ(guide->getCircle(), nullptr);
        EXPECT_EQ(guide->getHand(), nullptr);
        harness_.tap({spot.getMidX(), spot.getMidY()});
        EXPECT_EQ(guide->getStep(), 2);
        EXPECT_EQ(guide->getCircle(), nullptr);
        // A guide swallows touches while it runs, so it must go before the next spot gets its own.
        guide->removeFromParent();
    }
}

TEST_F(GuideLayerTest, ReleasesItsSheetWhenItLeaves) {
    GuideLayer* guide = showGuide(kSpot);
    EXPECT_NE(engine::SpriteFrameCache::getInstance().findSpriteFrame("guide_circle.png"), nullptr);
    guide->removeFromParent();
    // The frame was there while the guide was up, so its absence now comes from the guide leaving.
    EXPECT_EQ(engine::SpriteFrameCache::getInstance().findSpriteFrame("guide_circle.png"), nullptr);
}

}  // namespace
