/*
 * Feeds the frame pacer made-up clock times, so no test sleeps: how many frames are due, how a
 * long stall is cut short, and how long to wait.
 */
#include "engine/backend/sdl/FramePacer.h"

#include <gtest/gtest.h>

namespace {

constexpr double kFrame = 0.01;

TEST(FramePacerTest, FramesFallDueAsTheWallClockPassesThem) {
    struct Step {
        double now;
        int due;
    };
    engine::FramePacer pacer(kFrame, 5);
    pacer.start(100.0);
    // Polled twice within a frame, the second poll finds nothing new.
    for (const Step& step : {Step{100.0, 0}, Step{100.005, 0}, Step{100.0101, 1}, Step{100.0102, 0},
                             Step{100.0301, 2}, Step{100.0401, 1}}) {
        // At 100.0301 the second and third 10 ms frames have passed since the last poll, hence 2.
        // Times lie 0.1 ms beyond a boundary so that rounding cannot tip them.
        EXPECT_EQ(pacer.takeDueFrames(step.now), step.due) << "at " << step.now;
    }
}

TEST(FramePacerTest, ALongStallIsNotReplayedAndTheClockGoesOnFromIt) {
    engine::FramePacer pacer(kFrame, 5);
    pacer.start(0);
    // Two seconds hold 200 frames, but the constructor's 5 caps a single call and the rest are
    // dropped.
    EXPECT_EQ(pacer.takeDueFrames(2.0), 5);
    // Counting resumes from the stall, not from the start.
    EXPECT_EQ(pacer.takeDueFrames(2.0001), 0);
    EXPECT_EQ(pacer.takeDueFrames(2.0101), 1);
}

TEST(FramePacerTest, TheWaitEndsWhenTheNextFrameFallsDue) {
    engine::FramePacer pacer(kFrame, 5);
    pacer.start(10.0);
    EXPECT_NEAR(pacer.secondsUntilNextFrame(10.004), 0.006, 1e-9);
    EXPECT_EQ(pacer.takeDueFrames(10.012), 1);
    // The frame of 10.01 is taken, so the next is due at 10.02. A late caller gets 0, not a
    // negative wait.
    EXPECT_NEAR(pacer.secondsUntilNextFrame(10.012), 0.008, 1e-9);
    EXPECT_EQ(pacer.secondsUntilNextFrame(10.5), 0);
}

}  // namespace
