#include "engine/scene/FrameAnimation.h"

#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "tests/engine/scene/WidgetTest.h"

namespace {

using engine::FrameAnimation;
using engine::Vec2;

class FrameAnimationTest : public widgets_test::WidgetTest {};

// The effect stands raised by a share of its own height, shows each frame in turn and is gone
// once the last frame's time is up.
TEST_F(FrameAnimationTest, AnEffectPlaysItsFramesOnceRaisedAndThenLeaves) {
    engine::SpriteFrame* first = addFrame("spark_1.png", 40, 100);
    engine::SpriteFrame* second = addFrame("spark_2.png", 40, 100);
    FrameAnimation::playOnceAt(scene, {"spark_1.png", "spark_2.png"}, Vec2(200, 300), 0.5f, 0.1f);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* effect = static_cast<engine::Sprite*>(scene->getChildren()[0].get());
    EXPECT_EQ(effect->getPosition(), Vec2(200, 305));

    harness.advance(0.25);
    EXPECT_EQ(effect->getSpriteFrame(), first);
    harness.advance(0.5);
    EXPECT_EQ(effect->getSpriteFrame(), second);
    harness.advance(0.3);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(FrameAnimationTest, NothingIsShownWithoutFramesOrParent) {
    FrameAnimation::playOnceAt(scene, {}, Vec2(10, 10), 0.5f, 0.1f);
    FrameAnimation::playOnceAt(nullptr, {"spark_1.png"}, Vec2(10, 10), 0.5f, 0.1f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
