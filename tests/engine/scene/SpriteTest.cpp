/*
 * Checks what a sprite hands to the renderer for whole, trimmed, turned, missing and replaced
 * pictures. Pictures are measured in pixels and nodes in points, two pixels to a point, so
 * expected content sizes are half the pixel sizes while texture rectangles stay in pixels. A test
 * makes frames or textures through the fixture, adds the sprite to the scene, steps a frame and
 * reads the single quad, or finds none for an empty sprite. Lookups that fail must log once and
 * leave a usable sprite.
 */
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include "engine/assets/PngCodec.h"
#include "tests/engine/scene/WidgetTest.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrame;
using engine::Vec2;

class SpriteTest : public widgets_test::WidgetTest {
protected:
    // A trimmed frame: 10 x 16 pixels of a 12 x 18 picture, moved right and down by one pixel.
    SpriteFrame* trimmedFrame() {
        return SpriteFrame::create(makeTexture(32, 32), Rect(4, 2, 10, 16), false, Vec2(1, -1),
                                   Size(12, 18));
    }
};

TEST_F(SpriteTest, FrameSizeInPointsIsHalfItsPixelsAtScaleFactorTwo) {
    addFrame("home_life.png", 100, 60);
    Sprite* sprite = Sprite::createWithSpriteFrameName("home_life.png");
    sprite->setPosition(200, 100);
    scene->addChild(sprite);
    harness.step();

    EXPECT_EQ(sprite->getContentSize(), Size(50, 30));
    ASSERT_EQ(renderer().quadCount(), 1u);
    const engine::QuadCommand& quad = renderer().quads()[0];
    EXPECT_EQ(quad.texture, sprite->getTexture());
    EXPECT_EQ(quad.textureRect, Rect(0, 0, 100, 60));
    // The quad's rectangle is in the sprite's own space; its transform carries it to the screen.
    EXPECT_EQ(quad.rect, Rect(0, 0, 50, 30));
    // Centred on its position.
    EXPECT_EQ(quad.transform.applyToRect(quad.rect), Rect(175, 85, 50, 30));
}

TEST_F(SpriteTest, MissingFrameGivesAnEmptySpriteAndOneLogLine) {
    // Cleared first so that the count below covers the failed lookup and the frame drawn after it:
    // drawing an empty sprite must not log again.
    harness.clearLog();
    Sprite* sprite = Sprite::createWithSpriteFrameName("nowhere.png");
    // A missing frame still gives a sprite, so callers can add and position it without a null
    // check.
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    harness.step();

    EXPECT_EQ(harness.logLines().size(), 1u);
    EXPECT_TRUE(harness.logContains("nowhere.png"));
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size());
    EXPECT_EQ(renderer().quadCount(), 0u);
}

TEST_F(SpriteTest, MissingFileGivesAnEmptySpriteAndOneLogLine) {
    harness.clearLog();
    Sprite* sprite = Sprite::create("level_bg.png");
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    harness.step();

    EXPECT_EQ(harness.logLines().size(), 1u);
    EXPECT_TRUE(harness.logContains("level_bg.png"));
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(renderer().quadCount(), 0u);
}

TEST_F(SpriteTest, PictureFileShowsWholeAtHalfItsPixelSize) {
    engine::Image image;
    image.width = 64;
    image.height = 40;
    // Width and height come first, because byteCount() is asked for the size of the buffer.
    image.pixels.assign(image.byteCount(), 0x80);
    std::vector<uint8_t> png = engine::PngCodec::encode(image);
    // The file has to exist before the sprite is created from its name.
    harness.writeResource("level_bg.png", std::string(png.begin(), png.end()));

    Sprite* sprite = Sprite::create("level_bg.png");

    EXPECT_EQ(sprite->getContentSize(), Size(32, 20));
    ASSERT_NE(sprite->getTexture(), nullptr);
    // The texture is found in the cache under the file's name, so the sprite shares it instead of
    // holding a copy.
    EXPECT_EQ(sprite->getTexture(),
              engine::TextureCache::getInstance().getTextureForKey("level_bg.png"));
}

struct TrimCase {
    bool flipX;
    bool flipY;
    Rect pictureRect;
};

class SpriteTrimTest : public SpriteTest, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(SpriteTrimTest, TrimmedPictureSitsWhereTheOffsetPutsItMirroredByFlips) {
    Sprite* sprite = Sprite::createWithSpriteFrame(trimmedFrame());
    sprite->setFlippedX(GetParam().flipX);
    sprite->setFlippedY(GetParam().flipY);
    scene->addChild(sprite);
    harness.step();

    // The size is that of the untrimmed 12 x 18 picture, so trimming does not change layout.
    EXPECT_EQ(sprite->getContentSize(), Size(6, 9));
    ASSERT_EQ(renderer().quadCount(), 1u);
    const engine::QuadCommand& quad = renderer().quads()[0];
    EXPECT_EQ(quad.rect, GetParam().pictureRect);
    // Flips move the drawn rectangle and set flags; the texture rectangle stays as it is.
    EXPECT_EQ(quad.textureRect, Rect(4, 2, 10, 16));
    EXPECT_EQ(quad.flipX, GetParam().flipX);
    EXPECT_EQ(quad.flipY, GetParam().flipY);
}

// The 10 x 16 part starts at (12 - 10) / 2 + 1 = 2 pixels from the left and (18 - 16) / 2 - 1 = 0
// from the bottom, which is (1, 0) in points. Mirrored in the 6 x 9 picture, x becomes 6 - 1 - 5 =
// 0 and y becomes 9 - 0 - 8 = 1.
INSTANTIATE_TEST_SUITE_P(Flips, SpriteTrimTest,
                         ::testing::Values(TrimCase{false, false, Rect(1, 0, 5, 8)},
                                           TrimCase{true, false, Rect(0, 0, 5, 8)},
                                           TrimCase{false, true, Rect(1, 1, 5, 8)}));

TEST_F(SpriteTest, RotatedFrameHandsItsStoredRectAndDrawsUpright) {
    // The frame's rectangle is given upright, 20 x 40. The texture holds it turned, so the quad
    // reads 40 x 20 pixels but draws 10 x 20 points.
    auto* frame = SpriteFrame::create(makeTexture(64, 64), Rect(0, 0, 20, 40), true);
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    scene->addChild(sprite);
    harness.step();

    ASSERT_EQ(renderer().quadCount(), 1u);
    const engine::QuadCommand& quad = renderer().quads()[0];
    EXPECT_TRUE(quad.textureRotated);
    EXPECT_EQ(quad.textureRect, Rect(0, 0, 40, 20));
    EXPECT_EQ(quad.rect, Rect(0, 0, 10, 20));
}

TEST_F(SpriteTest, OwnColourTintsThePictureAtTheCumulativeOpacity) {
    engine::Node* panel = engine::Node::create();
    panel->setOpacity(128);
    Sprite* sprite = Sprite::createWithSpriteFrame(addFrame("star.png", 8, 8));
    sprite->setColor({100, 100, 100});
    // Fully opaque itself, so the alpha of 128 in the quad can come only from the panel above it.
    sprite->setOpacity(255);
    panel->addChild(sprite);
    scene->addChild(panel);
    harness.step();

    ASSERT_EQ(renderer().quadCount(), 1u);
    EXPECT_EQ(renderer().quads()[0].color, (engine::Color4B{100, 100, 100, 128}));
}

TEST_F(SpriteTest, NewFrameReplacesPictureAndSizeAndNullEmptiesIt) {
    Sprite* sprite = Sprite::createWithSpriteFrame(addFrame("a.png", 20, 20));
    SpriteFrame* next = addFrame("b.png", 40, 10);
    scene->addChild(sprite);

    sprite->setSpriteFrame(next);
    EXPECT_EQ(sprite->getSpriteFrame(), next);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 5));

    // addFrame made the frame known under its name, so the name alone brings it back.
    sprite->setSpriteFrame("a.png");
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));

    // Taking the frame away stops the drawing but keeps the last size of 10 x 10.
    sprite->setSpriteFrame(nullptr);
    harness.step();
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    EXPECT_EQ(renderer().quadCount(), 0u);
}

TEST_F(SpriteTest, MissingFrameNameKeepsThePictureItHad) {
    SpriteFrame* frame = addFrame("a.png", 20, 20);
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    harness.clearLog();

    sprite->setSpriteFrame("gone.png");

    // Unlike creation with an unknown name, which gives an empty sprite, a failed change leaves
    // the old frame in place.
    EXPECT_EQ(sprite->getSpriteFrame(), frame);
    EXPECT_EQ(harness.logLines().size(), 1u);
}

TEST_F(SpriteTest, TextureRectShowsPartOfTheTexture) {
    Sprite* sprite = Sprite::createWithTexture(makeTexture(64, 32));
    EXPECT_EQ(sprite->getContentSize(), Size(32, 16));

    // The rectangle is in pixels, so 32 x 16 of the texture becomes a content size of 16 x 8
    // points.
    sprite->setTextureRect(Rect(16, 8, 32, 16));
    scene->addChild(sprite);
    harness.step();

    EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
    ASSERT_EQ(renderer().quadCount(), 1u);
    EXPECT_EQ(renderer().quads()[0].textureRect, Rect(16, 8, 32, 16));
}

}  // namespace
