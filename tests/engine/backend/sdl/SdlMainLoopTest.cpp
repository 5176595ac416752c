/*
 * Runs SdlMainLoop on a real SDL window and checks when it ticks, draws and stops. Tests that only
 * count frames turn pacing off. The others go through drawnOverPacedRun, which replaces clock and
 * wait with a simulated time, so ten seconds of play need no real waiting. The afterFrame callback
 * is both the place where a test steps in and the switch that ends the run when it returns false.
 * Ticks and drawn frames are counted apart, since a paced run ticks for every frame but may leave
 * out drawing.
 */
#include "engine/backend/sdl/SdlMainLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/base/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "tests/engine/backend/sdl/XvfbDisplay.h"

namespace {

using engine::SdlMainLoop;

class SdlMainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_TEST_REQUIRE_XVFB();
        window_ = engine::SdlBackend::create({"loop test", 320, 240, false, true});
        ASSERT_NE(window_, nullptr);
        engine::Director::getInstance().setBackend(window_.get());
        // No frame is run here, so the director's frame count starts with the loop's own first
        // frame.
        engine::Director::getInstance().runWithScene(engine::Scene::create());
    }
    void TearDown() override {
        // The director lets go of the window before it is destroyed, because it holds it by a
        // plain pointer.
        engine::Director::getInstance().reset();
        engine::Director::getInstance().setBackend(&harness_.backend());
        window_.reset();
    }

    // A paced run of `frames` frames on a clock that moves only when the loop waits.
    unsigned long drawnOverPacedRun(int frames, double refreshSeconds,
                                    const std::function<void(int frame)>& atFrame = {}) {
        // The callbacks refer to this and the next variable; that works because run returns before
        // either goes out of scope.
        double now = 0;
        int run = 0;
        engine::SdlMainLoop::Settings settings;
        settings.clock = [&now] { return now; };
        // A real wait never ends early; a hair over keeps the next frame from landing a
        // rounding error short of its time.
        settings.wait = [&now](double seconds) { now += seconds + 1e-7; };
        settings.refreshSeconds = refreshSeconds;
        // Called once for each tick, drawn or not, so `frames` counts ticks. The number handed to
        // atFrame starts at 1, and the last frame still reaches atFrame before false ends the run.
        settings.afterFrame = [&] {
            ++run;
            if (atFrame) {
                atFrame(run);
            }
            return run < frames;
        };
        // The renderer counts over its whole life, so only the difference belongs to this run.
        const unsigned long before = window_->getSdlRenderer().getFramesShown();
        engine::SdlMainLoop::run(*window_, settings);
        return window_->getSdlRenderer().getFramesShown() - before;
    }

    engine::LayerColor* addLayer() {
        auto* layer = engine::LayerColor::create({40, 120, 200, 255}, 100, 100);
        engine::Director::getInstance().getRunningScene()->addChild(layer);
        return layer;
    }

    engine::testing::Harness harness_;
    std::unique_ptr<engine::SdlBackend> window_;
};

TEST_F(SdlMainLoopTest, ClosingTheWindowEndsTheLoopBeforeAnotherFrame) {
    int frames = 0;
    engine::SdlMainLoop::Settings settings;
    settings.paced = false;
    settings.afterFrame = [&frames] {
        // The quit event is queued during the third frame and found before the fourth, so the
        // count stays at 3. The limit of 100 ends the test if the loop misses the event.
        if (++frames == 3) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        return frames < 100;
    };
    engine::SdlMainLoop::run(*window_, settings);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(engine::Director::getInstance().getTotalFrames(), 3u);
}

TEST_F(SdlMainLoopTest, EveryStepIsOneFrameOfTheDirectorsInterval) {
    int frames = 0;
    engine::SdlMainLoop::Settings settings;
    settings.paced = false;
    settings.afterFrame = [&frames] { return ++frames < 30; };
    engine::SdlMainLoop::run(*window_, settings);
    EXPECT_EQ(frames, 30);
    // Thirty frames of 1/60 second make 0.5 seconds of game time, however fast the unpaced loop
    // really runs.
    EXPECT_NEAR(engine::Director::getInstance().getElapsedTime(), 30.0 / 60.0, 1e-4);
}

TEST_F(SdlMainLoopTest, APacedRunDrawsAStillScreenAFewTimesASecondAndMovementEveryRefresh) {
    struct Case {
        const char* name;
        bool moving;
        double refreshSeconds;
        unsigned long fewestDrawn, mostDrawn;
    };
    constexpr int kFrames = 600;  // ten seconds
    constexpr double kSeconds = kFrames / 60.0;
    const auto stillDraws = static_cast<unsigned long>(kSeconds / SdlMainLoop::kStillRedrawSeconds);
    // Still cases are bound by the redraw interval alone, whatever the display says. Moving cases
    // are bound by the slower of display and ticks: at 30 Hz every second tick is drawn, 600 / 2 =
    // 300, while at 144 Hz there are still only 600 ticks to draw.
    for (const Case& c :
         {Case{"StillOnASixtyHertzDisplay", false, 1.0 / 60, stillDraws, stillDraws + 2},
          Case{"StillOnADisplayThatDoesNotSay", false, 0, stillDraws, stillDraws + 2},
          // The run ends in its last frame, before that one is drawn.
          Case{"MovingOnASixtyHertzDisplay", true, 1.0 / 60, kFrames - 1, kFrames},
          Case{"MovingOnAThirtyHertzDisplay", true, 1.0 / 30, kFrames / 2 - 1, kFrames / 2},
          Case{"MovingOnADisplayFasterThanTheTicks", true, 1.0 / 144, kFrames - 1, kFrames}}) {
        engine::Director& director = engine::Director::getInstance();
        director.runWithScene(engine::Scene::create());
        // Makes the new scene the running one. addLayer asks the director for the running scene,
        // so without this step the layer would join the scene of the case before.
        director.mainLoop(0);
        engine::LayerColor* layer = addLayer();
        if (c.moving) {
            // 60 points a second are one point per tick, so the picture differs at every tick and
            // no frame counts as still.
            layer->runAction(engine::RepeatForever::create(engine::MoveBy::create(1, {60, 0})));
        }
        // An action's first tick starts it where it stands; from the next one it moves.
        director.mainLoop(static_cast<float>(director.getAnimationInterval()));
        // Read after the two preparing calls to mainLoop, so that their ticks and time stay out of
        // the differences.
        const unsigned long ticksBefore = director.getTotalTicks();
        const double timeBefore = director.getElapsedTime();
        const unsigned long drawn = drawnOverPacedRun(kFrames, c.refreshSeconds);
        EXPECT_GE(drawn, c.fewestDrawn) << c.name;
        EXPECT_LE(drawn, c.mostDrawn) << c.name;
        // The clock of the game runs on whatever is drawn.
        EXPECT_EQ(director.getTotalTicks() - ticksBefore, static_cast<unsigned long>(kFrames))
            << c.name;
        EXPECT_NEAR(director.getElapsedTime() - timeBefore, kSeconds, 1e-3) << c.name;
    }
}

TEST_F(SdlMainLoopTest, AChangeOnAStillScreenIsDrawnInItsOwnFrame) {
    engine::LayerColor* layer = addLayer();
    unsigned long shownAtChange = 0;
    unsigned long shownAfter = 0;
    engine::SdlRenderer& renderer = window_->getSdlRenderer();
    // The callback runs after a frame's tick but before its drawing. The count read in frame 100
    // therefore lacks that frame, and the one read in frame 101 has to be exactly one higher.
    drawnOverPacedRun(300, 1.0 / 60, [&](int frame) {
        if (frame == 100) {
            layer->setColor({250, 40, 40});
            shownAtChange = renderer.getFramesShown();
        } else if (frame == 101) {
            shownAfter = renderer.getFramesShown();
        }
    });
    EXPECT_EQ(shownAfter, shownAtChange + 1);
}

TEST_F(SdlMainLoopTest, AWindowThatLostItsPictureIsDrawnAgainAtOnce) {
    addLayer();
    unsigned long shownBefore = 0;
    unsigned long shownAfter = 0;
    engine::SdlRenderer& renderer = window_->getSdlRenderer();
    // Nothing in the scene changes here, so the picture stays the same and the exposed event alone
    // has to bring about the drawing of frame 100.
    drawnOverPacedRun(300, 1.0 / 60, [&](int frame) {
        if (frame == 100) {
            SDL_Event exposed{};
            exposed.type = SDL_WINDOWEVENT;
            exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
            window_->handleEvent(exposed);
            shownBefore = renderer.getFramesShown();
        } else if (frame == 101) {
            shownAfter = renderer.getFramesShown();
        }
    });
    EXPECT_EQ(shownAfter, shownBefore + 1);
}

TEST_F(SdlMainLoopTest, AClickReachesTheSceneAPacedRunHasShown) {
    int pressed = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&pressed](engine::Touch*) {
        ++pressed;
        return true;
    };
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, scene);
    drawnOverPacedRun(60, 1.0 / 60, [this](int frame) {
        if (frame != 30) {
            return;
        }
        // Press and release are queued together in frame 30 and handled by the loop afterwards.
        // SDL stamps pushed events with the current time, which makes the press later than the
        // scene's first frame, so it counts.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event click{};
            click.type = type;
            click.button.windowID = SDL_GetWindowID(window_->getWindow());
            click.button.button = SDL_BUTTON_LEFT;
            click.button.x = 10;
            click.button.y = 10;
            SDL_PushEvent(&click);
        }
    });
    EXPECT_EQ(pressed, 1);
}

}  // namespace
