/*
 * Checks that timed actions for moving, scaling, turning and fading take the right number of
 * frames, pass through the right values on the way and stop exactly on their end state. A table of
 * cases feeds two tests, one running the action itself and one running a clone; the remaining
 * tests look at durations, halfway values, stopping and restarting. Frames last 1/60 s, so the 0.2
 * s used nearly everywhere is 12 frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/action/BezierBy.h"
#include "engine/action/BezierTo.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RotateBy.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/ScaleTo.h"
#include "tests/engine/action/ActionTestFixture.h"

namespace engine {
namespace {

// One row of the table: prepare puts the node in its start state, make builds a new action on each
// call, and expectEnd holds the assertions for the final state. Keeping make a function lets each
// test own a fresh action.
struct EndStateCase {
    std::string name;
    std::function<void(Node*)> prepare;
    std::function<Action*()> make;
    std::function<void(const Node*)> expectEnd;
};

// Sets all four properties, because the cases share one node and would otherwise start from what
// the case before left behind.
void startAt(Node* node, Vec2 position, float scale, float rotation, uint8_t opacity) {
    node->setPosition(position);
    node->setScale(scale);
    node->setRotation(rotation);
    node->setOpacity(opacity);
}

// Many start values, such as 0.1f or 33.3f, have no exact binary form, so an end state reached by
// adding up small steps would miss the exact comparisons.
std::vector<EndStateCase> endStateCases() {
    return {
        {"MoveByFromFifty",
         [](Node* n) {
             startAt(n, {50, 500}, 1, 0, 255);
         },
         [] {
             return MoveBy::create(0.2f, {14, 0});
         },
         [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(64, 500)); }},
        {"MoveByFractionalStart",
         [](Node* n) {
             // The expected y is the start plus the whole offset in one addition, 0.7f - 14.0f,
             // and must match to the last bit.
             startAt(n, {0.1f, 0.7f}, 1, 0, 255);
         },
         [] {
             return MoveBy::create(0.2f, {0, -14});
         },
         [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.1f, 0.7f - 14.0f)); }},
        {"MoveTo",
         [](Node* n) {
             startAt(n, {0.1f, 0.3f}, 1, 0, 255);
         },
         [] {
             return MoveTo::create(0.2f, {123.4f, 56.7f});
         },
         [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(123.4f, 56.7f)); }},
        {"BezierBy",
         [](Node* n) {
             startAt(n, {0.1f, 0.3f}, 1, 0, 255);
         },
         [] {
             // The points are relative to the start, so the end is 0.1 + 30.3 and 0.3 - 7.7;
             // BezierTo below takes its end as an absolute position.
             return BezierBy::create(0.2f, {{10, 50}, {20, 50}, {30.3f, -7.7f}});
         },
         [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.1f + 30.3f, 0.3f - 7.7f)); }},
        {"BezierTo",
         [](Node* n) {
             startAt(n, {0.1f, 0.3f}, 1, 0, 255);
         },
         [] {
             return BezierTo::create(0.2f, {{10, 50}, {20, 50}, {123.4f, 56.7f}});
         },
         [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(123.4f, 56.7f)); }},
        {"ScaleBy", [](Node* n) { startAt(n, {}, 0.75f, 0, 255); },
         [] { return ScaleBy::create(0.2f, 1.1f, 3.0f); },
         [](const Node* n) {
             // The factors multiply the start scale of 0.75, separately for x and y.
             EXPECT_EQ(n->getScaleX(), 0.75f * 1.1f);
             EXPECT_EQ(n->getScaleY(), 0.75f * 3.0f);
         }},
        {"ScaleTo", [](Node* n) { startAt(n, {}, 84.0f / 91 * 3 * 0.25f, 0, 255); },
         [] { return ScaleTo::create(0.2f, 84.0f / 91); },
         [](const Node* n) {
             EXPECT_EQ(n->getScaleX(), 84.0f / 91);
             EXPECT_EQ(n->getScaleY(), 84.0f / 91);
         }},
        {"RotateBy", [](Node* n) { startAt(n, {}, 1, 33.3f, 255); },
         [] { return RotateBy::create(0.2f, -90.1f); },
         [](const Node* n) { EXPECT_EQ(n->getRotation(), 33.3f - 90.1f); }},
        {"RotateToTheShortWay", [](Node* n) { startAt(n, {}, 1, 10, 255); },
         [] { return RotateTo::create(0.2f, 350); },
         [](const Node* n) {
             // The turn goes 20 degrees back from 10, which would come out as -10; the end state
             // must nevertheless read 350 as asked for.
             EXPECT_EQ(n->getRotationSkewX(), 350);
             EXPECT_EQ(n->getRotationSkewY(), 350);
         }},
        {"FadeIn", [](Node* n) { startAt(n, {}, 1, 0, 3); }, [] { return FadeIn::create(0.2f); },
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeOut", [](Node* n) { startAt(n, {}, 1, 0, 200); },
         [] { return FadeOut::create(0.2f); },
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeTo", [](Node* n) { startAt(n, {}, 1, 0, 255); },
         [] { return FadeTo::create(0.2f, 128); },
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 128); }},
    };
}

class IntervalActionTest : public ActionTestFixture {};

TEST_F(IntervalActionTest, EveryTimedActionEndsExactlyOnItsEndStateInTwelveFrames) {
    for (const auto& c : endStateCases()) {
        SCOPED_TRACE(c.name);
        // Has to come before the action runs, as the relative ones take their start from the node.
        c.prepare(node_);
        Action* action = node_->runAction(c.make());
        harness_.step(11);
        // The action is looked at only while the node still runs it; after the twelfth frame the
        // checks go through the node.
        EXPECT_FALSE(action->isDone());
        EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
        harness_.step();
        EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
        c.expectEnd(node_);
        // Repeats the end check after five idle frames, to catch an action that goes on changing
        // the node after its end.
        harness_.step(5);
        c.expectEnd(node_);
    }
}

TEST_F(IntervalActionTest, CloneRunsTheSameChangeFromTheCopysOwnStart) {
    for (const auto& c : endStateCases()) {
        SCOPED_TRACE(c.name);
        c.prepare(node_);
        // Never run itself, so the RefPtr is what keeps it for the target check after the clone's
        // 12 frames.
        RefPtr<Action> original = c.make();
        node_->runAction(original->clone());
        EXPECT_EQ(framesUntilIdle(node_), 12);
        c.expectEnd(node_);
        // Running the clone must leave the original unattached to a node.
        EXPECT_EQ(original->getTarget(), nullptr);
    }
}

TEST_F(IntervalActionTest, DurationsTakeTheWholeFramesTheyCover) {
    struct Case {
        float seconds;
        // The count is the duration times 60, rounded up: 14/45 s is 18.67 frames and takes 19,
        // and a zero duration still takes one. As a float 0.2 lies slightly above 0.2, yet it must
        // give 12 and not 13.
        int frames;
    } cases[] = {{0.2f, 12}, {14.0f / 70, 12}, {14.0f / 35, 24}, {0.05f, 3},       {1.0f / 3, 20},
                 {0.5f, 30}, {1.8f, 108},      {0.6f, 36},       {14.0f / 45, 19}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        node_->runAction(DelayTime::create(c.seconds));
        EXPECT_EQ(framesUntilIdle(node_), c.frames);
    }
}

TEST_F(IntervalActionTest, ProgressFollowsTheVirtualClock) {
    node_->runAction(MoveBy::create(0.2f, {14, 0}));
    harness_.step(6);
    // Half of the 12 frames gives half of the 14 units; nine frames give three quarters, 60.5.
    EXPECT_NEAR(node_->getPositionX(), 57.0f, 1e-4f);
    harness_.step(3);
    EXPECT_NEAR(node_->getPositionX(), 50 + 14 * 0.75f, 1e-4f);
}

TEST_F(IntervalActionTest, RotateToTurnsTheShortWayRound) {
    node_->setRotation(10);
    node_->runAction(RotateTo::create(0.2f, 350));
    harness_.step(6);
    // Halfway along the 20 degrees from 10 down to -10 lies 0; the long way round would be at 180
    // here.
    EXPECT_NEAR(node_->getRotation(), 0.0f, 1e-3f);
}

TEST_F(IntervalActionTest, BezierFollowsTheCubicCurveThroughItsControlPoints) {
    node_->setPosition(0, 0);
    node_->runAction(BezierTo::create(0.2f, {{0, 80}, {40, 80}, {40, 0}}));
    harness_.step(6);
    // At half time the cubic is at (P0 + 3 P1 + 3 P2 + P3) / 8.
    EXPECT_NEAR(node_->getPositionX(), (0 + 0 + 3 * 40 + 40) / 8.0f, 1e-3f);
    // With P0 at the origin the midpoint is x = 160 / 8 = 20 and y = 480 / 8 = 60.
    EXPECT_NEAR(node_->getPositionY(), (0 + 3 * 80 + 3 * 80 + 0) / 8.0f, 1e-3f);
}

TEST_F(IntervalActionTest, StoppingMidwayLeavesTheNodeWhereItIs) {
    Action* move = node_->runAction(MoveBy::create(0.2f, {14, 0}));
    Action* fade = node_->runAction(FadeOut::create(0.2f));
    harness_.step(6);
    Vec2 reached = node_->getPosition();
    uint8_t opacity = node_->getOpacity();
    node_->stopAction(move);
    node_->stopAction(fade);
    harness_.step(30);
    EXPECT_EQ(node_->getPosition(), reached);
    EXPECT_EQ(node_->getOpacity(), opacity);
    // Without these bounds the test would also pass if the move had never begun or had already
    // ended before the stop.
    EXPECT_GT(reached.x, 50);
    EXPECT_LT(reached.x, 64);
}

TEST_F(IntervalActionTest, MoveByStartsFromWhereTheNodeStandsWhenItStarts) {
    node_->runAction(MoveBy::create(0.2f, {14, 0}));
    harness_.step(12);
    node_->setPosition(100, 500);
    // The first move ended at 64 and the node was then placed at 100, so the result 114 shows that
    // the start is read anew.
    node_->runAction(MoveBy::create(0.2f, {14, 0}));
    harness_.step(12);
    EXPECT_EQ(node_->getPosition(), Vec2(114, 500));
}

}  // namespace
}  // namespace engine
