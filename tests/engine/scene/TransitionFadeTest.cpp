#include "engine/scene/TransitionFade.h"

#include <gtest/gtest.h>

#include "engine/base/EventListener.h"
#include "engine/base/Touch.h"
#include "engine/scene/LayerColor.h"
#include "tests/engine/scene/WidgetTest.h"

namespace {

using engine::Color4B;
using engine::Director;
using engine::TransitionFade;

// The running scene is red; the next one is green; 0.2 s is twelve frames.
class TransitionFadeTest : public widgets_test::WidgetTest {
protected:
    TransitionFadeTest() {
        scene->addChild(engine::LayerColor::create({255, 0, 0, 255}));
        next = engine::Scene::create();
        next->addChild(engine::LayerColor::create({0, 255, 0, 255}));
        transition = TransitionFade::create(0.2f, next);
        // The base constructor has already run `scene`, so this replaces it; the tests spend their
        // first step on that, hence their 1 + n frames.
        Director::getInstance().replaceScene(transition);
    }

    // The scene colour under the cover, and the cover's colour, as drawn in the last frame.
    Color4B shownScene() { return renderer().quads().front().color; }
    Color4B cover() { return renderer().quads().back().color; }

    engine::Scene* next = nullptr;
    TransitionFade* transition = nullptr;
};

TEST_F(TransitionFadeTest, NewSceneEntersWhenTheFadeEnds) {
    harness.step(1);
    EXPECT_EQ(Director::getInstance().getRunningScene(), transition);
    EXPECT_FALSE(scene->isRunning());
    EXPECT_FALSE(next->isRunning());

    harness.step(11);
    EXPECT_EQ(Director::getInstance().getRunningScene(), transition);
    EXPECT_FALSE(next->isRunning());

    harness.step(1);
    EXPECT_EQ(Director::getInstance().getRunningScene(), next);
    EXPECT_TRUE(next->isRunning());
    ASSERT_EQ(renderer().quadCount(), 1u);
    EXPECT_EQ(shownScene(), (Color4B{0, 255, 0, 255}));
}

// The new scene takes no touch while the fade into it runs, and one that began then does not end
// on it once it has entered.
TEST_F(TransitionFadeTest, NoTouchReachesTheNewSceneWhileTheFadeRuns) {
    int began = 0;
    int ended = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&began](engine::Touch*) {
        ++began;
        return true;
    };
    listener->onTouchEnded = [&ended](engine::Touch*) { ++ended; };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                        next);
    harness.step(8);  // into the second half: the new scene shows through the cover
    harness.tap({100, 100});
    harness.touchDown({100, 100});
    harness.step(5);
    ASSERT_EQ(Director::getInstance().getRunningScene(), next);
    harness.touchUp({100, 100});
    EXPECT_EQ(began, 0);
    EXPECT_EQ(ended, 0);

    harness.tap({100, 100});
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);
}

struct CoverCase {
    int frames;  // since the transition started running
    Color4B scene;
    uint8_t coverAlpha;
};

class TransitionFadeCoverTest : public TransitionFadeTest,
                                public ::testing::WithParamInterface<CoverCase> {};

TEST_P(TransitionFadeCoverTest, OldSceneFadesIntoBlackAndTheNewOneOutOfIt) {
    harness.step(1 + GetParam().frames);

    ASSERT_EQ(renderer().quadCount(), 2u);
    EXPECT_EQ(shownScene(), GetParam().scene);
    EXPECT_EQ(cover().r, 0);
    EXPECT_NEAR(cover().a, GetParam().coverAlpha, 1);
}

// Six frames darken and six lighten: frame 3 is halfway to black, 255 * 3 / 6 = 127.5, frame 9
// mirrors it, and frame 11 leaves 255 * 1 / 6 = 42.5. The tolerance of 1 absorbs the rounding.
INSTANTIATE_TEST_SUITE_P(Frames, TransitionFadeCoverTest,
                         ::testing::Values(CoverCase{0, {255, 0, 0, 255}, 0},
                                           CoverCase{3, {255, 0, 0, 255}, 128},
                                           CoverCase{9, {0, 255, 0, 255}, 128},
                                           CoverCase{11, {0, 255, 0, 255}, 43}));

TEST_F(TransitionFadeTest, HalfwayTheScreenIsAllColour) {
    harness.step(1 + 6);

    EXPECT_GE(cover().a, 254);
}

TEST_F(TransitionFadeTest, OldSceneIsReleasedOnceTheFadeIsOver) {
    // Taken before stepping, this reference keeps the scene alive for the check; a final count of
    // 1 means that nothing else still holds it.
    engine::RefPtr<engine::Scene> old = scene;
    harness.step(13);

    EXPECT_EQ(old->getReferenceCount(), 1u);
}

}  // namespace
