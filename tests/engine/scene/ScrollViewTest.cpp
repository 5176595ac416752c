/*
 * Checks how a scroll view moves, bounds, clips and animates its content. The content offset is
 * the position of an inner container that takes the view's children, and it is zero or negative:
 * from the view's size minus the content's size up to 0. Setting an offset, shrinking the content
 * and dragging keep to that range. Tests drive the view through its setters or simulated touches
 * and read the offset back; one records the draw calls instead.
 */
#include "engine/scene/ScrollView.h"

#include <gtest/gtest.h>

#include "engine/base/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "tests/engine/scene/DrawRecorder.h"
#include "tests/engine/scene/WidgetTest.h"

namespace {

using engine::Rect;
using engine::ScrollView;
using engine::Size;
using engine::Vec2;
using widgets_test::DrawRecorder;

// The battle map: a full-screen view onto content twice the screen's height.
class ScrollViewTest : public widgets_test::WidgetTest {
protected:
    ScrollViewTest() {
        view = ScrollView::create({1024, 768});
        view->setDirection(ScrollView::Direction::Vertical);
        // With 768 points of view this allows y offsets from 768 - 1536 = -768 to 0, and leaves no
        // room sideways.
        view->setContentSize({1024, 1536});
        scene->addChild(view);
    }

    ScrollView* view = nullptr;
};

struct OffsetCase {
    Vec2 asked;
    Vec2 kept;
};

class ScrollViewBoundsTest : public ScrollViewTest,
                             public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(ScrollViewBoundsTest, ContentOffsetStaysWithinTheContent) {
    view->setContentOffset(GetParam().asked);

    EXPECT_EQ(view->getContentOffset(), GetParam().kept);
    // The offset is not just a stored number: the container has to stand there as well.
    EXPECT_EQ(view->getContainer()->getPosition(), GetParam().kept);
}

// -1000 stops at -768 and 50 stops at 0. The last row loses its x of 30 but keeps its y, so the
// axes are bounded separately.
INSTANTIATE_TEST_SUITE_P(Offsets, ScrollViewBoundsTest,
                         ::testing::Values(OffsetCase{{0, -384}, {0, -384}},
                                           OffsetCase{{0, -768}, {0, -768}},
                                           OffsetCase{{0, -1000}, {0, -768}},
                                           OffsetCase{{0, 50}, {0, 0}},
                                           OffsetCase{{30, -100}, {0, -100}}));

TEST_F(ScrollViewTest, ShrinkingTheContentPullsTheOffsetBackInBounds) {
    view->setContentOffset({0, -768});

    view->setContentSize({1024, 1000});

    // The lower bound rises to 768 - 1000 = -232, and the old -768 is pulled up to it.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -232));
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(1024, 1000));
}

TEST_F(ScrollViewTest, DragMovesTheContentAlongItsDirectionUpToItsEnds) {
    view->setContentOffset({0, -384});

    harness.touchDown({500, 400});
    harness.touchMove({520, 300});
    EXPECT_TRUE(view->isDragging());
    // -384 - 100: the finger's vertical way counts in full and its 20 points sideways are dropped.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -484));

    // Both moves go far past the ends: unbounded they would give -384 - 1300 = -1684 and -384 +
    // 1600 = 1216.
    harness.touchMove({520, -900});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -768));
    harness.touchMove({520, 2000});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));

    harness.touchUp({520, 2000});
    EXPECT_FALSE(view->isDragging());
    // With the finger lifted, a further move must leave the offset alone.
    harness.touchMove({520, 1000});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, LayerOnTheContentAndTheViewBothFollowOneDrag) {
    engine::Layer* options = engine::Layer::create();
    view->addChild(options);
    int layerMoves = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch for the layer. The view must get the same touch all the
    // same, or the content would stand still under a layer that covers it.
    listener->onTouchBegan = [](engine::Touch*) { return true; };
    listener->onTouchMoved = [&](engine::Touch*) { ++layerMoves; };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, options);

    harness.touchDown({500, 400});
    harness.touchMove({500, 350});
    harness.touchUp({500, 350});

    // A child added to the view ends up in the container, which is what makes it scroll.
    EXPECT_EQ(options->getParent(), view->getContainer());
    EXPECT_EQ(layerMoves, 1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -50));
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewAreNotClaimed) {
    // At (100, 100) the view now covers 100 to 500 across and 100 to 400 up.
    view->setViewSize({400, 300});
    view->setPosition(100, 100);

    harness.touchDown({600, 600});
    EXPECT_FALSE(view->isDragging());
    harness.touchUp({600, 600});

    // This is exactly the view's upper right corner: the border counts as inside. Dragging starts
    // with the touch itself, before a move.
    harness.touchDown({500, 400});
    EXPECT_TRUE(view->isDragging());
    harness.touchUp({500, 400});
}

TEST_F(ScrollViewTest, ContentIsDrawnInsideAClipOfTheViewsRectangle) {
    view->setViewSize({400, 300});
    view->setPosition(100, 50);
    view->setContentOffset({0, -200});
    auto* spot = engine::LayerColor::create({255, 0, 0, 255}, 84, 84);
    spot->setPosition(10, 220);
    view->addChild(spot);

    DrawRecorder recorder;
    // Visited directly with an identity transform and full opacity, so that the recorder sees the
    // order of clips and quads.
    scene->visit(recorder, engine::AffineTransform{}, 1.0f);

    using Kind = DrawRecorder::Call::Kind;
    ASSERT_EQ(recorder.calls.size(), 3u);
    EXPECT_EQ(recorder.calls[0].kind, Kind::PushClip);
    EXPECT_EQ(recorder.calls[0].rect, Rect(100, 50, 400, 300));
    EXPECT_EQ(recorder.calls[1].kind, Kind::Quad);
    // x is 100 + 10; y is the view's 50, the offset's -200 and the spot's 220, which makes 70.
    EXPECT_EQ(recorder.calls[1].rect, Rect(110, 70, 84, 84));
    EXPECT_EQ(recorder.calls[2].kind, Kind::PopClip);
}

TEST_F(ScrollViewTest, AnimatedOffsetLandsExactlyOnItsGoalWhenTheTimeIsUp) {
    view->setContentOffsetInDuration({0, -600}, 0.5f);

    // The 0.5 seconds take 30 steps, so this looks at the halfway point, where the offset must lie
    // strictly between start and goal.
    harness.step(15);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_LT(view->getContentOffset().y, 0);
    EXPECT_GT(view->getContentOffset().y, -600);

    harness.step(15);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));
}

TEST_F(ScrollViewTest, FingerOnTheViewStopsAnAnimation) {
    view->setContentOffsetInDuration({0, -600}, 0.5f);
    harness.step(10);

    harness.touchDown({500, 400});
    Vec2 held = view->getContentOffset();
    // Together with the first ten steps this passes the animation's 30, so one that was still
    // running would have reached -600.
    harness.step(30);

    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->getContentOffset(), held);
    harness.touchUp({500, 400});
}

}  // namespace
