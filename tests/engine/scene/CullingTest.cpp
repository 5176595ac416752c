/*
 * Places small boxes around the edges of the screen or of a clip, steps a frame and reads which
 * quads the renderer was given. Where the position matters too, a quad's transform is applied to
 * its rectangle to get its place on the screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/LayerColor.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/scene/WidgetTest.h"

namespace {

using engine::Rect;
using engine::Sprite;
using engine::Vec2;

// The frame's drawing on the headless renderer: what lies wholly outside the 1024 x 768 screen,
// or outside the clip it is drawn in, is not submitted; what touches it is.
class CullingTest : public widgets_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // 40 x 20 pixels: 20 x 10 points.
        addFrame("box.png", 40, 20);
    }

    Sprite* box(Vec2 position, engine::Node* parent) {
        Sprite* sprite = Sprite::createWithSpriteFrameName("box.png");
        // With the anchor at the lower left corner, the position is the box's minimum corner and
        // also the point it turns about.
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(position);
        parent->addChild(sprite);
        return sprite;
    }
};

struct Placement {
    const char* name;
    Vec2 position;
    float rotation;
    bool drawn;
};

TEST_F(CullingTest, SpritesWhollyOffTheScreenAreNotSubmitted) {
    // The turned boxes show that rotation counts. From y -15, a box turned up reaches y 5 and
    // shows, though unturned it would end at -5. From y -5, one turned down spans -25 to -5 and is
    // hidden, though unturned it would reach 5.
    const Placement placements[] = {
        {"inside", {500, 300}, 0, true},
        {"left of the screen", {-30, 300}, 0, false},
        {"right of the screen", {1030, 300}, 0, false},
        {"below the screen", {500, -20}, 0, false},
        {"above the screen", {500, 775}, 0, false},
        {"across the left edge", {-10, 300}, 0, true},
        {"touching the top edge", {500, 768}, 0, true},
        {"far below, turned a quarter up", {500, -15}, -90, true},
        {"just below, turned a quarter down", {500, -5}, 90, false},
    };
    for (const Placement& placement : placements) {
        SCOPED_TRACE(placement.name);
        Sprite* sprite = box(placement.position, scene);
        sprite->setRotation(placement.rotation);
        harness.step();
        EXPECT_EQ(renderer().quadCount(), placement.drawn ? 1u : 0u);
        // Taken out again so that the next placement is counted alone.
        scene->removeChild(sprite);
    }
}

TEST_F(CullingTest, ChildrenOfAnOffScreenNodeAreStillVisitedAndDrawnWhereTheyShow) {
    auto* offScreen = engine::LayerColor::create({255, 0, 0, 255}, 100, 100);
    offScreen->setPosition(-300, 300);
    scene->addChild(offScreen);
    // Positions are relative to the layer at (-300, 300): this box lands at (100, 310) and shows,
    // the next at (-400, 310) and does not.
    box({400, 10}, offScreen);
    box({-100, 10}, offScreen);
    harness.step();

    ASSERT_EQ(renderer().quadCount(), 1u);
    EXPECT_EQ(renderer().quads()[0].transform.applyToRect(renderer().quads()[0].rect),
              Rect(100, 310, 20, 10));
    // The layer itself, spanning x -300 to -200, and the second box.
    EXPECT_EQ(renderer().getDrawCounts().nodesCulled, 2u);
}

TEST_F(CullingTest, ContentOutsideAScrollViewsClipIsNotSubmitted) {
    auto* view = engine::ScrollView::create({400, 300});
    view->setPosition(100, 100);
    view->setContentSize({400, 1200});
    scene->addChild(view);
    // Content at y shows at 100 + y - 450, and the view spans y 100 to 400. So 460 lands at 110,
    // inside, while 400 lands at 50 and 800 at 450, which only the clip can reject.
    view->setContentOffset({0, -450});
    box({10, 460}, view);  // shows at y 110
    box({10, 400}, view);  // below the view, on the screen
    box({10, 800}, view);  // above the view, on the screen
    harness.step();

    ASSERT_EQ(renderer().quadCount(), 1u);
    EXPECT_EQ(renderer().quads()[0].transform.applyToRect(renderer().quads()[0].rect),
              Rect(110, 110, 20, 10));
}

TEST_F(CullingTest, WithCullingOffEverythingIsSubmitted) {
    box({-500, -500}, scene);
    box({5000, 300}, scene);
    harness.backend().getHeadlessRenderer().setCulling(false);
    harness.step();
    EXPECT_EQ(renderer().quadCount(), 2u);

    // The same two boxes are drawn again, so the switch alone accounts for the drop from 2 quads
    // to 0.
    harness.backend().getHeadlessRenderer().setCulling(true);
    harness.step();
    EXPECT_EQ(renderer().quadCount(), 0u);
}

}  // namespace
