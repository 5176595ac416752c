/*
 * Checks how much of its picture a progress bar draws, by reading the quad handed to the renderer
 * after one frame. The percentage cuts the drawn rectangle, in points, and the texture rectangle,
 * in pixels, by the same fraction, while the bar's content size stays whole.
 */
#include "engine/scene/ProgressBar.h"

#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "tests/engine/scene/WidgetTest.h"

namespace {

using engine::ProgressBar;
using engine::Rect;
using engine::Sprite;

class ProgressBarTest : public widgets_test::WidgetTest {
protected:
    // A 40 x 8 point bar from an 80 x 16 pixel picture at (10, 20) of its texture.
    ProgressBar* makeBar(bool rotated = false) {
        // Given upright, 80 wide and 16 high, also when the texture stores the picture turned.
        Rect rect(10, 20, 80, 16);
        auto* frame = engine::SpriteFrame::create(makeTexture(128, 128), rect, rotated);
        ProgressBar* bar = ProgressBar::create(Sprite::createWithSpriteFrame(frame));
        scene->addChild(bar);
        return bar;
    }
};

struct FillCase {
    float percentage;
    float kept;  // percentage after bounding
};

class ProgressBarFillTest : public ProgressBarTest,
                            public ::testing::WithParamInterface<FillCase> {};

TEST_P(ProgressBarFillTest, ShowsThePictureFromTheLeftUpToThePercentage) {
    ProgressBar* bar = makeBar();
    bar->setPercentage(GetParam().percentage);
    harness.step();

    float fraction = GetParam().kept / 100.0f;
    EXPECT_EQ(bar->getPercentage(), GetParam().kept);
    EXPECT_EQ(bar->getContentSize(), engine::Size(40, 8));
    // An empty bar hands over no quad, so there is nothing to read below.
    if (fraction == 0) {
        EXPECT_EQ(renderer().quadCount(), 0u);
        return;
    }
    ASSERT_EQ(renderer().quadCount(), 1u);
    const engine::QuadCommand& quad = renderer().quads()[0];
    // At 25 this is 10 of 40 points and 20 of 80 pixels. The fractions in the table are exact in
    // binary, so exact comparison holds.
    EXPECT_EQ(quad.rect, Rect(0, 0, 40 * fraction, 8));
    EXPECT_EQ(quad.textureRect, Rect(10, 20, 80 * fraction, 16));
}

INSTANTIATE_TEST_SUITE_P(Percentages, ProgressBarFillTest,
                         ::testing::Values(FillCase{0, 0}, FillCase{25, 25}, FillCase{50, 50},
                                           FillCase{100, 100}, FillCase{150, 100},
                                           FillCase{-5, 0}));

TEST_F(ProgressBarTest, PictureStoredTurnedIsCutAlongTheTexturesHeight) {
    ProgressBar* bar = makeBar(true);
    bar->setPercentage(25);
    harness.step();

    ASSERT_EQ(renderer().quadCount(), 1u);
    const engine::QuadCommand& quad = renderer().quads()[0];
    EXPECT_TRUE(quad.textureRotated);
    EXPECT_EQ(quad.rect, Rect(0, 0, 10, 8));
    // Stored turned, the picture takes 16 x 80 pixels, so a quarter is 20 pixels of height, while
    // the drawn rectangle still grows along x.
    EXPECT_EQ(quad.textureRect, Rect(10, 20, 16, 20));
}

TEST_F(ProgressBarTest, TakesThePicturesTintAndItsOwnOpacity) {
    ProgressBar* bar = makeBar();
    bar->getSprite()->setColor({255, 0, 0});
    bar->setOpacity(128);
    bar->setPercentage(100);
    harness.step();

    ASSERT_EQ(renderer().quadCount(), 1u);
    // Red comes from the sprite, the alpha of 128 from the bar.
    EXPECT_EQ(renderer().quads()[0].color, (engine::Color4B{255, 0, 0, 128}));
}

}  // namespace
