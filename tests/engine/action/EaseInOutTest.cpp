/*
 * Checks the easing curve by itself, as a plain function of progress and rate, and then the action
 * that applies it to an inner move. The curve cases need no scene; the others run on the fixture
 * and count frames of 1/60 s. Exact comparisons are kept for the ends, where an eased action must
 * land on its target without rounding error.
 */
#include "engine/action/EaseInOut.h"

#include <gtest/gtest.h>

#include "engine/action/BezierTo.h"
#include "engine/action/MoveBy.h"
#include "tests/engine/action/ActionTestFixture.h"

namespace engine {
namespace {

TEST(EaseInOutCurveTest, IsSymmetricAboutTheMiddleWithExactEnds) {
    for (double rate : {0.7, 2.0, 3.0}) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(EaseInOut::ease(0.0, rate), 0.0);
        EXPECT_EQ(EaseInOut::ease(1.0, rate), 1.0);
        EXPECT_DOUBLE_EQ(EaseInOut::ease(0.5, rate), 0.5);
        // Points mirrored about the middle must add up to 1, for instance the values at 0.1 and
        // 0.9.
        for (double p : {0.01, 0.1, 0.25, 0.4, 0.49}) {
            EXPECT_NEAR(EaseInOut::ease(p, rate) + EaseInOut::ease(1.0 - p, rate), 1.0, 1e-12) << p;
        }
    }
}

TEST(EaseInOutCurveTest, FollowsThePowerOfTheRateInEachHalf) {
    // The first half is 0.5 * (2p)^rate and the second its mirror image; p = 0.25 at rate 2 gives
    // 0.5 * 0.25 = 0.125.
    EXPECT_DOUBLE_EQ(EaseInOut::ease(0.25, 0.7), 0.5 * std::pow(0.5, 0.7));
    EXPECT_DOUBLE_EQ(EaseInOut::ease(0.75, 0.7), 1.0 - 0.5 * std::pow(0.5, 0.7));
    EXPECT_DOUBLE_EQ(EaseInOut::ease(0.25, 2.0), 0.125);
}

TEST(EaseInOutCurveTest, NeverGoesBack) {
    double previous = 0;
    for (int i = 1; i <= 100; ++i) {
        double eased = EaseInOut::ease(i / 100.0, 0.7);
        EXPECT_GE(eased, previous) << i;
        previous = eased;
    }
}

class EaseInOutTest : public ActionTestFixture {};

TEST_F(EaseInOutTest, EasedLobbedFlightEndsExactlyOnItsEndPointWhenItsTimeIsUp) {
    // A lob from S to E with both control points the height h above the start.
    Vec2 start{300.5f, 120.25f};
    Vec2 end{611.3f, 187.9f};
    float h = 0.6f * start.distance(end);
    BezierConfig lob{{start.x + (end.x - start.x) * 0.25f, start.y + h},
                     {start.x + (end.x - start.x) * 0.5f, start.y + h},
                     end};
    node_->setPosition(start);
    node_->runAction(EaseInOut::create(BezierTo::create(0.5f, lob), 0.7f));
    // The flight takes 30 frames, so after 29 it must still be running and short of the end.
    harness_.step(29);
    EXPECT_NE(node_->getPosition(), end);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    harness_.step();
    EXPECT_EQ(node_->getPosition(), end);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(EaseInOutTest, ProgressIsEasedButTheMiddleIsTheMiddle) {
    node_->runAction(EaseInOut::create(MoveBy::create(0.2f, {100, 0}), 0.7f));
    harness_.step(3);
    // A quarter of the time gives about 0.308 of the way, x near 80.8, where an uneased move would
    // be at 75.
    EXPECT_NEAR(node_->getPositionX(), 50 + 100 * EaseInOut::ease(0.25, 0.7), 1e-3);
    harness_.step(3);
    EXPECT_NEAR(node_->getPositionX(), 100.0f, 1e-3f);
    harness_.step(6);
    EXPECT_EQ(node_->getPositionX(), 150.0f);
}

TEST_F(EaseInOutTest, CloneEasesACopyOfTheInnerAction) {
    RefPtr<EaseInOut> original = EaseInOut::create(MoveBy::create(0.2f, {14, 0}), 0.7f);
    EaseInOut* copy = original->clone();
    // The copy needs an inner action of its own, or running it would also drive the original's.
    EXPECT_NE(copy->getInnerAction(), original->getInnerAction());
    EXPECT_EQ(copy->getRate(), 0.7f);
    EXPECT_EQ(copy->getDuration(), 0.2f);
    node_->runAction(copy);
    EXPECT_EQ(framesUntilIdle(node_), 12);
    EXPECT_EQ(node_->getPosition(), Vec2(64, 500));
}

}  // namespace
}  // namespace engine
