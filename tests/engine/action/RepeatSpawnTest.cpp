/*
 * Repeated and parallel actions are checked by the exact frame in which they act and the position
 * they leave behind. A test reads framesRun() as its start, runs an action on a node, and advances
 * time through harness_ or framesUntilIdle. Meanwhile the call-back from recordFrame appends frame
 * numbers to calls_, which framesAfterStart makes relative to the start. The expected numbers rest
 * on 60 frames a second, so 0.2 s is 12 frames, and on node_ standing at (50, 500).
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/Repeat.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "tests/engine/action/ActionTestFixture.h"

namespace engine {
namespace {

class RepeatSpawnTest : public ActionTestFixture {
protected:
    CallFunc* recordFrame() {
        return CallFunc::create([this] { calls_.push_back(frameBeingRun()); });
    }
    // The start must be read before the first step, since the subtraction is unsigned. A call in
    // the very next frame then gives 1: with start 5, a call in frame 6 yields 6 - 5.
    std::vector<unsigned> framesAfterStart(unsigned start) const {
        std::vector<unsigned> relative;
        for (unsigned call : calls_) {
            relative.push_back(call - start);
        }
        return relative;
    }

    std::vector<unsigned> calls_;
};

TEST_F(RepeatSpawnTest, RepeatRunsItsActionTheGivenNumberOfTimesOnOneTimeline) {
    unsigned start = framesRun();
    node_->runAction(
        Repeat::create(Sequence::create(MoveBy::create(0.2f, {14, 0}), recordFrame()), 3));
    // Three rounds of 12 frames make 36, so the call-back adds no frame of its own. The x position
    // is 50 + 3 * 14 = 92.
    EXPECT_EQ(framesUntilIdle(node_), 36);
    EXPECT_EQ(framesAfterStart(start), (std::vector<unsigned>{12, 24, 36}));
    EXPECT_EQ(node_->getPosition(), Vec2(92, 500));
}

TEST_F(RepeatSpawnTest, RepeatCarriesTheLeftOverTimeIntoTheNextRound) {
    // 0.225 s is 13.5 frames, so the rounds end after 14, 27 and 41 frames.
    unsigned start = framesRun();
    node_->runAction(Repeat::create(Sequence::create(DelayTime::create(0.225f), recordFrame()), 3));
    // Starting each round in a fresh frame would give 14, 28 and 42 instead. The nine frames after
    // the last call would show a fourth round.
    harness_.step(50);
    EXPECT_EQ(framesAfterStart(start), (std::vector<unsigned>{14, 27, 41}));
}

TEST_F(RepeatSpawnTest, RepeatOfAnInstantActsEveryRoundInTheSameFrame) {
    unsigned start = framesRun();
    node_->runAction(Repeat::create(recordFrame(), 3));
    harness_.step(3);
    EXPECT_EQ(framesAfterStart(start), (std::vector<unsigned>{1, 1, 1}));
}

TEST_F(RepeatSpawnTest, RepeatForeverRunsUntilStopped) {
    unsigned start = framesRun();
    // The returned pointer is kept because both the isDone check and stopAction need to name this
    // very action.
    Action* forever = node_->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.1f), recordFrame())));
    harness_.step(60);
    EXPECT_EQ(framesAfterStart(start),
              (std::vector<unsigned>{6, 12, 18, 24, 30, 36, 42, 48, 54, 60}));
    EXPECT_FALSE(forever->isDone());
    node_->stopAction(forever);
    // Thirty more frames would add five calls if the stop had not taken effect.
    harness_.step(30);
    EXPECT_EQ(calls_.size(), 10u);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(RepeatSpawnTest, RepeatForeverOfAnInstantActsOncePerFrame) {
    unsigned start = framesRun();
    // Unlike a counted Repeat, an endless one cannot finish all its instant rounds in one frame,
    // so it is held to one round a frame.
    node_->runAction(RepeatForever::create(recordFrame()));
    harness_.step(3);
    EXPECT_EQ(framesAfterStart(start), (std::vector<unsigned>{1, 2, 3}));
}

TEST_F(RepeatSpawnTest, SpawnRunsItsPartsTogetherAndEndsWithTheLongest) {
    unsigned start = framesRun();
    node_->runAction(Sequence::create(
        Spawn::create(MoveBy::create(0.2f, {14, 0}), FadeTo::create(0.4f, 0)), recordFrame()));
    harness_.step(12);
    // The move is over after 12 frames, at 50 + 14 = 64, while the fade is halfway through its 24.
    // The call-back after the Spawn therefore has to wait for frame 24.
    EXPECT_EQ(node_->getPosition(), Vec2(64, 500));
    EXPECT_GT(node_->getOpacity(), 0);
    EXPECT_LT(node_->getOpacity(), 255);
    harness_.step(12);
    EXPECT_EQ(node_->getOpacity(), 0);
    EXPECT_EQ(framesAfterStart(start), (std::vector<unsigned>{24}));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(RepeatSpawnTest, ClonesRunIndependentlyOnTwoNodes) {
    // The RefPtr keeps the pattern alive over the six frames stepped before it is cloned again.
    RefPtr<Action> walk =
        Repeat::create(Sequence::create(MoveBy::create(0.2f, {14, 0}), DelayTime::create(0.1f)), 2);
    Node* other = addRunningNode({0, 0});
    node_->runAction(walk->clone());
    harness_.step(6);
    other->runAction(walk->clone());
    harness_.step(30);
    // One clone takes 2 * (12 + 6) = 36 frames. The first has run 6 + 30 and is done; the second
    // has run 30, which completes both moves (12 + 6 + 12) but leaves its last wait of 6 frames.
    EXPECT_EQ(node_->getPosition(), Vec2(78, 500));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(other->getPosition(), Vec2(28, 0));
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
    harness_.step(6);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace engine
