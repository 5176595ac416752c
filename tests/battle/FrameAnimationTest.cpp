/*
 * Builds animations from numbered picture names while the pictures themselves are missing, and
 * checks the number of frames, the duration and the loops.
 */
#include "battle/FrameNaming.h"
#include "engine/scene/FrameAnimation.h"

#include <gtest/gtest.h>

#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/core/RefPtr.h"
#include "engine/testing/Harness.h"

namespace {

class FrameAnimationTest : public ::testing::Test {
protected:
    engine::testing::Harness harness;
};

// Missing pictures keep their place and time, so a skill or a walk lasts as long without art.
TEST_F(FrameAnimationTest, NumberedFramesKeepTheirTimeWithoutPictures) {
    // Nine names at 0.2 s each give 1.8 s, played once.
    engine::RefPtr<engine::Animate> bomb(engine::FrameAnimation::animate(
        FrameNaming::animationFrameNames("home_bomb_skill", 9), 0.2f));
    EXPECT_EQ(bomb->getAnimation()->getFrames().size(), 9u);
    EXPECT_FLOAT_EQ(bomb->getAnimation()->getDuration(), 1.8f);
    EXPECT_EQ(bomb->getAnimation()->getLoops(), 1);
}

// With a count of 0, animationFrameNames yields no names at all, unlike frameNames, which falls
// back to a single still picture.
TEST_F(FrameAnimationTest, ARecordWithoutACountAnimatesNothing) {
    engine::RefPtr<engine::Animate> still(
        engine::FrameAnimation::animate(FrameNaming::animationFrameNames("arrow", 0), 0.15f));
    EXPECT_TRUE(still->getAnimation()->getFrames().empty());
}

}  // namespace
