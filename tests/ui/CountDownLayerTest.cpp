/*
 * Drives the count-down layer frame by frame on the virtual clock and checks its pictures, sounds,
 * touch blocking and the event that starts the waves. The fixture loads a generated sheet, listens
 * for MonsterBuild and puts one idle layer into the scene; a test then calls startCountDown and
 * moves the clock. The count-down runs for 3.5 seconds, after which the layer has left the scene.
 */
#include "ui/CountDownLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/GameEvents.h"
#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "tests/ui/BattleUiFixture.h"
#include "util/Config.h"

namespace {

class CountDownLayerTest : public BattleUiFixture {
protected:
    // The base fixture comes first because it clears the sprite frame cache and creates the scene;
    // the sheet is then loaded before the layer that draws from it is created.
    void SetUp() override {
        BattleUiFixture::SetUp();
        SheetFixture::load(harness_, "themes/home/home_1.plist",
                           {{"home_timer_bg.png", {200, 200}},
                            {"home_timer_1.png", {60, 80}},
                            {"home_timer_2.png", {60, 80}},
                            {"home_timer_3.png", {60, 80}},
                            {"home_timer_go_en.png", {120, 80}},
                            {"home_timer_circle.png", {180, 180}}});
        recordEvents({GameEvents::MonsterBuild::kName});
        layer_ = CountDownLayer::create();
        scene_->addChild(layer_.get());
    }

    // The name of the frame that the number picture on the timer shows, or "" for none.
    std::string shownNumber() const {
        // The picture is read as the second of exactly two children of the timer background. No
        // background or another child count gives "", while a second child with an unlisted frame
        // gives "?", so a wrong picture is not mistaken for a missing one.
        engine::Sprite* bg = layer_->getTimerBg();
        if (!bg || bg->getChildrenCount() != 2) {
            return "";
        }
        auto* number = dynamic_cast<engine::Sprite*>(bg->getChildren()[1].get());
        auto& cache = engine::SpriteFrameCache::getInstance();
        for (const char* name :
             {"home_timer_1.png", "home_timer_2.png", "home_timer_3.png", "home_timer_go_en.png"}) {
            if (number && number->getSpriteFrame() == cache.findSpriteFrame(name)) {
                return name;
            }
        }
        return "?";
    }

    // Held: the layer removes itself at the end of its count-down.
    engine::RefPtr<CountDownLayer> layer_;
};

TEST_F(CountDownLayerTest, ShowsThreeTwoOneGoAndStartsTheWavesAtThreeAndAHalfSeconds) {
    layer_->startCountDown();
    ASSERT_NE(layer_->getTimerBg(), nullptr);
    EXPECT_EQ(layer_->getTimerBg()->getScale(), 0.0f);

    struct Moment {
        int frame;  // 1/60 s frames since the start
        const char* shown;
        int timerSounds;
        int goSounds;
        bool started;
    };
    // Each change is pinned from both sides at 60 frames a second: frame 59 still shows the three
    // and frame 60 the two, and the waves start at frame 210, which is 3.5 s, not at 209.
    const Moment moments[] = {
        {1, "home_timer_3.png", 1, 0, false},
        {59, "home_timer_3.png", 1, 0, false},
        {60, "home_timer_2.png", 1, 0, false},
        {119, "home_timer_2.png", 1, 0, false},
        {120, "home_timer_1.png", 1, 0, false},
        {179, "home_timer_1.png", 1, 0, false},
        {180, "home_timer_go_en.png", 1, 1, false},
        {209, "home_timer_go_en.png", 1, 1, false},
        {210, "", 1, 1, true},
    };
    int frame = 0;
    for (const Moment& moment : moments) {
        // Frames in the table count from the start, so just the difference is stepped: from 60 to
        // 119 is 59 frames.
        harness_.step(moment.frame - frame);
        frame = moment.frame;
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(shownNumber(), moment.shown);
        EXPECT_EQ(effectsPlayed(SOUND_FILE_TIMER), moment.timerSounds);
        EXPECT_EQ(effectsPlayed(SOUND_FILE_READY_GO), moment.goSounds);
        // takeEvents empties the record, so each moment counts the events since the one before.
        EXPECT_EQ(takeEvents().size(), moment.started ? 1u : 0u);
    }
    EXPECT_EQ(layer_->getParent(), nullptr);
}

TEST_F(CountDownLayerTest, TheTimerGrowsIntoViewWithTheThree) {
    layer_->startCountDown();
    harness_.step(1);
    harness_.advance(0.35);
    EXPECT_FLOAT_EQ(layer_->getTimerBg()->getScale(), 1.0f);
    // Half of the 200 by 200 background.
    const engine::Vec2 centre(100, 100);
    for (const auto& child : layer_->getTimerBg()->getChildren()) {
        EXPECT_EQ(child->getPosition(), centre);
    }
}

TEST_F(CountDownLayerTest, BlocksEveryTouchUntilItHasRemovedItself) {
    // The count-down layer was added at the default order 0, so -1 puts the counting layer beneath
    // it.
    addLayerBelow(-1);

    // Touches are blocked even before the count-down starts.
    harness_.tap({512, 384});
    EXPECT_EQ(touchesBelow_, 0);
    layer_->startCountDown();
    harness_.advance(3.4);
    harness_.tap({512, 384});
    EXPECT_EQ(touchesBelow_, 0);
    // 3.4 s and 0.1 s make up the full 3.5 s; the next tap gets through to the layer below.
    harness_.advance(0.1);
    harness_.tap({512, 384});
    EXPECT_EQ(touchesBelow_, 1);
}

TEST_F(CountDownLayerTest, ResumesADirectorPausedByAResultScreen) {
    engine::Director::getInstance().pause();
    auto* layer = CountDownLayer::create();
    scene_->addChild(layer);
    EXPECT_FALSE(engine::Director::getInstance().isPaused());
    layer->startCountDown();
    harness_.advance(3.5);
    // The layer from SetUp is in the scene too but was never started, so the single event comes
    // from the second one.
    EXPECT_EQ(takeEvents().size(), 1u);
}

}  // namespace
