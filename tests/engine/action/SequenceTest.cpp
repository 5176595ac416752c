/*
 * Sequences are checked for where they leave a node and for the frame in which each part acts.
 * Some tests run one sequence to its end, while others build a chain whose last call-back starts
 * the next sequence, so that time left over in a frame has to pass between separate actions. The
 * call-backs write into locals of the test by reference, and the test reads them after stepping
 * the harness. Frame counts follow 60 frames a second, and node_ starts at (50, 500). The later
 * tests remove the node or replace its actions from inside a running call-back.
 */
#include "engine/action/Sequence.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "tests/engine/action/ActionTestFixture.h"

namespace engine {
namespace {

class SequenceTest : public ActionTestFixture {};

TEST_F(SequenceTest, ChainedMovesLandOnExactMultiplesOfTheStep) {
    // Twelve steps right, then six down: two grid cells of 84 points, as a monster walks.
    std::vector<Action*> steps;
    // Fourteen points at 70 points a second take 0.2 s, which is 12 frames and the reason for the
    // step(12) calls below.
    for (int i = 0; i < 12; ++i) {
        steps.push_back(MoveBy::create(14.0f / 70, {14, 0}));
    }
    for (int i = 0; i < 6; ++i) {
        steps.push_back(MoveBy::create(14.0f / 70, {0, -14}));
    }
    node_->runAction(Sequence::createWithActions(steps));
    for (int i = 1; i <= 12; ++i) {
        harness_.step(12);
        // The comparison is exact, so rounding that built up from move to move would fail here.
        // ASSERT ends the test at the first wrong step, as the later ones would be wrong too.
        ASSERT_EQ(node_->getPosition(), Vec2(50.0f + 14.0f * i, 500)) << "step " << i;
    }
    for (int i = 1; i <= 6; ++i) {
        harness_.step(12);
        // By now x rests at 50 + 12 * 14 = 218, and y falls from 500 to 500 - 6 * 14 = 416.
        ASSERT_EQ(node_->getPosition(), Vec2(218, 500.0f - 14.0f * i)) << "step " << 12 + i;
    }
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node_->getPosition(), Vec2(218, 416));
}

TEST_F(SequenceTest, SelfRestartingChainLandsExactlyAndLosesAtMostOneFramePerLink) {
    std::vector<Vec2> landings;
    std::vector<unsigned> landingFrames;
    // The function refers to itself by reference, so it must live until the last link has landed.
    // Calls do not nest deeply: walk() only hands a new sequence to the node and returns, and the
    // next call comes from that sequence's own call-back.
    std::function<void()> walk = [&] {
        node_->runAction(Sequence::create(MoveBy::create(0.2f, {14, 0}), CallFunc::create([&] {
                                              landings.push_back(node_->getPosition());
                                              landingFrames.push_back(frameBeingRun());
                                              if (landings.size() < 20) {
                                                  walk();
                                              }
                                          })));
    };
    unsigned startFrame = framesRun();
    walk();
    // Twenty links of at most 13 frames, plus ten frames to spare.
    harness_.step(20 * 13 + 10);
    ASSERT_EQ(landings.size(), 20u);
    unsigned previous = startFrame;
    for (std::size_t i = 0; i < landings.size(); ++i) {
        EXPECT_EQ(landings[i], Vec2(50.0f + 14.0f * (i + 1), 500)) << "link " << i;
        // A link of 0.2 s is 12 frames, and one more is tolerated for the hand-over. The first
        // link is measured from startFrame, the others from the landing before.
        EXPECT_GE(landingFrames[i] - previous, 12u) << "link " << i;
        EXPECT_LE(landingFrames[i] - previous, 13u) << "link " << i;
        previous = landingFrames[i];
    }
    EXPECT_EQ(node_->getPosition(), Vec2(330, 500));
}

TEST_F(SequenceTest, SelfRestartingChainCarriesTheRestOfEachFrameIntoItsNextLink) {
    // Links that are not a whole number of frames: each one ends where the sum of the links'
    // times falls, not a frame late for every link that came before.
    struct Case {
        const char* name;
        float linkSeconds;
        int links;
        // Counted from the start of the case: the time of all links in frames, rounded up. For
        // speed 90 that is 20 * (14 / 90) * 60 = 186.7, so 187.
        unsigned lastLandingFrame;
    };
    // The links of 0.01 s last 0.6 of a frame, so 50 of them fit into 30 frames only if some
    // frames finish more than one link.
    const Case cases[] = {
        {"13.5 frames a link", 0.225f, 19, 257},      // 256.5 frames
        {"speed 90", 14.0f / 90, 20, 187},            // 186.7 frames
        {"speed 100", 14.0f / 100, 24, 202},          // 201.6 frames
        {"shorter than a frame", 0.01f, 50, 30},      // 30 frames
        {"a whole number of frames", 0.2f, 10, 120},  // 120 frames
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same node serves every case, so its position has to be put back before the next
        // chain starts.
        node_->setPosition({50, 500});
        int landed = 0;
        unsigned lastLandingFrame = 0;
        bool exact = true;
        const unsigned start = framesRun();
        std::function<void()> walk = [&] {
            node_->runAction(Sequence::create(
                MoveBy::create(c.linkSeconds, {14, 0}), CallFunc::create([&] {
                    ++landed;
                    // Once false, the flag stays false, so one inexact landing anywhere in the
                    // chain is still seen after the run.
                    exact = exact && node_->getPosition() == Vec2(50.0f + 14.0f * landed, 500);
                    lastLandingFrame = frameBeingRun();
                    if (landed < c.links) {
                        walk();
                    }
                })));
        };
        walk();
        // Each link starts its successor inside its own call-back, so the node does not fall idle
        // between links and the wait covers the whole chain.
        ASSERT_GT(framesUntilIdle(node_), 0);
        EXPECT_EQ(landed, c.links);
        EXPECT_TRUE(exact);
        EXPECT_EQ(lastLandingFrame - start, c.lastLandingFrame);
        EXPECT_EQ(node_->getPosition(), Vec2(50.0f + 14.0f * c.links, 500));
    }
}

TEST_F(SequenceTest, SelfRestartingLinksThatTakeNoTimeRunOneAFrame) {
    std::vector<unsigned> calls;
    std::function<void()> link = [&] {
        // A link without duration uses up no time, so carrying the rest of the frame onward would
        // let such a chain run on within one frame. Each new link waits for the next frame
        // instead, unlike the 0.01 s links above.
        node_->runAction(Sequence::create(DelayTime::create(0), CallFunc::create([&] {
                                              calls.push_back(frameBeingRun());
                                              if (calls.size() < 4) {
                                                  link();
                                              }
                                          })));
    };
    const unsigned start = framesRun();
    link();
    // Two frames more than the four links need, so a fifth call would show.
    harness_.step(6);
    EXPECT_EQ(calls, (std::vector<unsigned>{start + 1, start + 2, start + 3, start + 4}));
}

TEST_F(SequenceTest, CallFuncAtTheEndRunsInTheFrameTheLastMoveEnds) {
    unsigned calledAt = 0;
    Vec2 positionWhenCalled;
    node_->runAction(Sequence::create(MoveBy::create(0.2f, {14, 0}), CallFunc::create([&] {
                                          calledAt = frameBeingRun();
                                          positionWhenCalled = node_->getPosition();
                                      })));
    // Reading the start after runAction gives the same number as before it, because no frame has
    // been stepped in between.
    unsigned start = framesRun();
    harness_.step(11);
    // Zero still means "not called": 11 frames are one short of the 0.2 s move.
    EXPECT_EQ(calledAt, 0u);
    harness_.step();
    EXPECT_EQ(calledAt, start + 12);
    EXPECT_EQ(positionWhenCalled, Vec2(64, 500));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, TimeLeftOverWhenAPartEndsGoesIntoTheNextPart) {
    // 0.225 s is 13.5 frames: run one after the other on one timeline the two waits end after 27
    // frames, where restarting each in a fresh frame would take 28.
    unsigned calledAt = 0;
    node_->runAction(Sequence::create(DelayTime::create(0.225f), DelayTime::create(0.225f),
                                      CallFunc::create([&] { calledAt = frameBeingRun(); })));
    unsigned start = framesRun();
    harness_.step(30);
    EXPECT_EQ(calledAt, start + 27);
}

TEST_F(SequenceTest, InstantPartsActInTheFrameTheyAreReached) {
    std::vector<unsigned> calls;
    auto record = [&] { calls.push_back(frameBeingRun()); };
    node_->runAction(Sequence::create(CallFunc::create(record), CallFunc::create(record),
                                      DelayTime::create(0.1f), CallFunc::create(record)));
    unsigned start = framesRun();
    harness_.step(10);
    // Both leading calls act in the first frame, and the wait of 6 frames counts that frame as
    // well. The last call thus falls on start + 6, not start + 7.
    EXPECT_EQ(calls, (std::vector<unsigned>{start + 1, start + 1, start + 6}));
}

TEST_F(SequenceTest, NodeRemovedWithCleanupFromItsOwnCallFuncStaysValidAndStops) {
    bool laterPartRan = false;
    bool parentGoneInsideCall = false;
    node_->runAction(Sequence::create(
        MoveBy::create(0.2f, {14, 0}), CallFunc::create([&] {
            node_->removeFromParentAndCleanup(true);
            // Still usable until the call returns and the frame ends.
            node_->setPosition(node_->getPosition() + Vec2(1, 1));
            // The node already reports no running actions, although the sequence that made this
            // call has not yet returned from it.
            parentGoneInsideCall =
                node_->getParent() == nullptr && node_->getNumberOfRunningActions() == 0;
        }),
        MoveBy::create(0.2f, {14, 0}), CallFunc::create([&] { laterPartRan = true; })));
    harness_.step(12);
    EXPECT_TRUE(parentGoneInsideCall);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    // The pointer is dropped before more frames run, since the node is relied on only until the
    // frame of its removal ends.
    node_ = nullptr;
    // Long enough for the second 12-frame move and the call after it, had the sequence gone on.
    harness_.step(30);
    EXPECT_FALSE(laterPartRan);
}

TEST_F(SequenceTest, CallFuncThatReplacesTheNodesActionsEndsTheOldSequence) {
    bool oldTailRan = false;
    node_->runAction(Sequence::create(CallFunc::create([&] {
                                          // The order matters: stopping after the new move was
                                          // added would stop that move too.
                                          node_->stopAllActions();
                                          node_->runAction(MoveBy::create(0.1f, {0, 7}));
                                      }),
                                      MoveBy::create(0.1f, {14, 0}),
                                      CallFunc::create([&] { oldTailRan = true; })));
    harness_.step(20);
    EXPECT_FALSE(oldTailRan);
    // The unchanged x shows that the old sequence's move did not run, and 500 + 7 that the new one
    // did.
    EXPECT_EQ(node_->getPosition(), Vec2(50, 507));
}

TEST_F(SequenceTest, NullPartsAreSkipped) {
    bool called = false;
    Action* missing = nullptr;
    node_->runAction(Sequence::create(missing, MoveBy::create(0.1f, {14, 0}), missing,
                                      CallFunc::create([&] { called = true; })));
    // Only the 0.1 s move takes time. The null parts, one leading and one in the middle, neither
    // add a frame nor cut the sequence short.
    EXPECT_EQ(framesUntilIdle(node_), 6);
    EXPECT_TRUE(called);
    EXPECT_EQ(node_->getPosition(), Vec2(64, 500));
}

}  // namespace
}  // namespace engine
