/*
 * Runs the main loop on a real window and ends it in two ways: by a quit event from SDL's queue
 * and by a false result from the afterFrame callback. The Director's own counters then show how
 * many frames ran and how much time they stood for.
 */
#include "engine/backend/sdl/SdlMainLoop.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "tests/engine/backend/sdl/XvfbDisplay.h"

namespace {

class SdlMainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_TEST_REQUIRE_XVFB();
        window_ = engine::SdlBackend::create({"loop test", 320, 240, false, true});
        ASSERT_NE(window_, nullptr);
        engine::Director::getInstance().setBackend(window_.get());
        engine::Director::getInstance().runWithScene(engine::Scene::create());
    }
    // The Director gives up its scene and its pointer to the window before the window is
    // destroyed.
    void TearDown() override {
        engine::Director::getInstance().reset();
        engine::Director::getInstance().setBackend(&harness_.backend());
        window_.reset();
    }

    engine::testing::Harness harness_;
    std::unique_ptr<engine::SdlBackend> window_;
};

TEST_F(SdlMainLoopTest, ClosingTheWindowEndsTheLoopBeforeAnotherFrame) {
    int frames = 0;
    engine::SdlMainLoop::Settings settings;
    settings.paced = false;
    settings.afterFrame = [&frames] {
        // The callback still returns true on the third frame, so only the queued quit event can
        // end the loop at 3. The limit of 100 keeps a loop that misses it from running forever.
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
    // Returns false on the 30th call, and that frame is counted, so exactly 30 run.
    settings.afterFrame = [&frames] { return ++frames < 30; };
    engine::SdlMainLoop::run(*window_, settings);
    EXPECT_EQ(frames, 30);
    // 30 frames of 1/60 second make 0.5 seconds, however fast the unpaced loop really ran. The
    // tolerance takes up the rounding of the summed steps.
    EXPECT_NEAR(engine::Director::getInstance().getElapsedTime(), 30.0 / 60.0, 1e-4);
}

}  // namespace
