/*
 * Checks the quads that colour layers send to a headless renderer: their size, place, colour,
 * alpha and order. A test builds a small tree under the running scene, steps the harness and then
 * reads the recorded quads by index, so the order of drawing is part of what is checked.
 */
#include "engine/scene/LayerColor.h"

#include <gtest/gtest.h>

#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

class LayerColorTest : public ::testing::Test {
protected:
    // The harness member is already built when this body runs, so the scene is created and started
    // with the harness in place.
    LayerColorTest() {
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
    }
    const engine::HeadlessRenderer& renderer() { return harness.backend().getHeadlessRenderer(); }

    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
};

TEST_F(LayerColorTest, ModalShadeCoversTheScreenInItsColour) {
    scene->addChild(engine::LayerColor::create({0, 0, 0, 128}));
    harness.step(1);

    ASSERT_EQ(renderer().quadCount(), 1u);
    const engine::QuadCommand& quad = renderer().quads()[0];
    // A layer created without a size takes the whole 1024 x 768 screen.
    EXPECT_EQ(quad.rect, engine::Rect(0, 0, 1024, 768));
    EXPECT_EQ(quad.color, (engine::Color4B{0, 0, 0, 128}));
    EXPECT_EQ(quad.texture, nullptr);
}

TEST_F(LayerColorTest, DrawsWhereItsAncestorsPlaceItWithTheirOpacity) {
    engine::Node* panel = engine::Node::create();
    panel->setPosition(100, 50);
    panel->setOpacity(128);
    engine::LayerColor* bar = engine::LayerColor::create({255, 0, 0, 255}, 40, 10);
    bar->setPosition(5, 5);
    panel->addChild(bar);
    scene->addChild(panel);
    harness.step(1);

    ASSERT_EQ(renderer().quadCount(), 1u);
    const engine::QuadCommand& quad = renderer().quads()[0];
    EXPECT_EQ(quad.rect, engine::Rect(0, 0, 40, 10));
    // The quad keeps its local rectangle, and the transform adds up the positions: 100 + 5 and 50
    // + 5.
    EXPECT_EQ(quad.transform.apply({0, 0}), engine::Vec2(105, 55));
    EXPECT_EQ(quad.color, (engine::Color4B{255, 0, 0, 128}));
}

// The quads come out as red (-1), green (the parent itself), then blue (1); the hidden layer at 2
// leaves the count at three.
TEST_F(LayerColorTest, ChildrenBelowZeroDrawBeforeTheirParentAndHiddenOnesNotAtAll) {
    engine::LayerColor* middle = engine::LayerColor::create({0, 255, 0, 255}, 10, 10);
    middle->addChild(engine::LayerColor::create({0, 0, 255, 255}, 10, 10), 1);
    middle->addChild(engine::LayerColor::create({255, 0, 0, 255}, 10, 10), -1);
    engine::LayerColor* hidden = engine::LayerColor::create({9, 9, 9, 255}, 10, 10);
    hidden->setVisible(false);
    middle->addChild(hidden, 2);
    scene->addChild(middle);
    harness.step(1);

    ASSERT_EQ(renderer().quadCount(), 3u);
    EXPECT_EQ(renderer().quads()[0].color.r, 255);
    EXPECT_EQ(renderer().quads()[1].color.g, 255);
    EXPECT_EQ(renderer().quads()[2].color.b, 255);
}

TEST_F(LayerColorTest, TheShadeDoesNotDimWhatItHolds) {
    engine::LayerColor* shade = engine::LayerColor::create({0, 0, 0, 128});
    shade->addChild(engine::LayerColor::create({255, 255, 255, 255}, 10, 10));
    scene->addChild(shade);
    harness.step(1);
    ASSERT_EQ(renderer().quadCount(), 2u);
    // The 128 belongs to the shade's colour and not to its opacity, so the child keeps its 255.
    EXPECT_EQ(renderer().quads()[0].color.a, 128);
    EXPECT_EQ(renderer().quads()[1].color.a, 255);

    shade->setOpacity(51);  // a fade of the whole layer still reaches its children
    harness.step(1);
    // Opacity multiplies the colour's alpha: 128 * 51 / 255 = 25.6, rounded to 26, while the
    // child's 255 becomes 51.
    EXPECT_EQ(renderer().quads()[0].color.a, 26);
    EXPECT_EQ(renderer().quads()[1].color.a, 51);
}

}  // namespace
