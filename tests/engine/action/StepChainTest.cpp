/*
 * Holds StepChain, an action whose planner call-back sets each following step, to the timing of a
 * walk made of self-restarting sequences. The main test sends two nodes through the same steps,
 * one in each form, and requires equal traces. The other tests cover how a chain ends: by its
 * planner, for want of a first step, by removal of its node or by being stopped, also when the
 * early-stop call-back itself changes the node's actions. Frames are stepped by hand, so
 * expectations are exact frame numbers.
 */
#include "engine/action/StepChain.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/Sequence.h"
#include "tests/engine/action/ActionTestFixture.h"

namespace engine {
namespace {

// One step of a walk; a zero offset is a wait.
struct Step {
    float seconds;
    Vec2 offset;
};

// What a walk did: where its node stood after every frame, and the frame and position of each
// planning call.
struct Trace {
    // Gains one entry per stepped frame, while the two lists below gain one per finished step.
    std::vector<Vec2> positions;
    std::vector<unsigned> planFrames;
    std::vector<Vec2> planPositions;

    // Compares positions exactly, without a tolerance, so both walks must arrive at the same
    // floats and not just close to them.
    bool operator==(const Trace&) const = default;
};

class StepChainTest : public ActionTestFixture {
protected:
    // The same walk as a chain of "step, then call back" sequences that restarts itself from its
    // call-back, a new sequence for every step.
    void walkAsSequences(Node* node, const std::vector<Step>& steps, Trace& trace) {
        // The steps and the trace are captured by reference and used frames later, so the caller
        // must keep both alive until the walk is over or its node is gone.
        next_ = [this, node, &steps, &trace](std::size_t index) {
            const Step& step = steps[index];
            // The cast gives both branches of the conditional a common type, Action*.
            Action* first = step.offset == Vec2()
                                ? static_cast<Action*>(DelayTime::create(step.seconds))
                                : MoveBy::create(step.seconds, step.offset);
            node->runAction(
                Sequence::create(first, CallFunc::create([this, node, &steps, &trace, index] {
                                     // Recorded before the next sequence starts, so the entry
                                     // shows where the finished step left the node.
                                     recordPlan(node, trace);
                                     if (index + 1 < steps.size()) {
                                         next_(index + 1);
                                     }
                                 })));
        };
        next_(0);
    }

    static void setStep(StepChain& chain, const Step& step) {
        if (step.offset == Vec2()) {
            chain.wait(step.seconds);
        } else {
            chain.moveBy(step.seconds, step.offset);
        }
    }

    void walkAsChain(Node* node, const std::vector<Step>& steps, Trace& trace) {
        // Starts at 1 because the first step is set below, outside the planner. The count is
        // shared because the planner outlives this function. With 3 steps the planner runs 3
        // times: it sets the second and third step, then sets none, which ends the chain.
        auto taken = std::make_shared<std::size_t>(1);
        StepChain* chain = StepChain::create([node, &steps, &trace, taken](StepChain& walk) {
            recordPlan(node, trace);
            if (*taken < steps.size()) {
                setStep(walk, steps[(*taken)++]);
            }
        });
        // Its first step set once it runs, as a walk that starts itself does.
        node->runAction(chain);
        setStep(*chain, steps.front());
    }

    // Called from inside a frame, hence frameBeingRun and not framesRun, which would be one lower.
    static void recordPlan(Node* node, Trace& trace) {
        trace.planFrames.push_back(frameBeingRun());
        trace.planPositions.push_back(node->getPosition());
    }

    // A member because the call-backs invoke it long after walkAsSequences has returned.
    std::function<void(std::size_t)> next_;
};

TEST_F(StepChainTest, KeepsTheTimingOfASelfRestartingChainOfSequences) {
    const Vec2 right{14, 0};
    const Vec2 down{0, -14};
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // The nodes are paused for these frames (from the start), none when equal.
        int pauseFrom;
        int pauseUntil;
    };
    // At 60 frames a second 0.225 s is 13.5 frames, so steps end between frames; 0.2 s is exactly
    // 12, and 0.01 s is 0.6 of a frame, so a step is over before a frame is.
    const Case cases[] = {
        {"13.5 frames a step", std::vector<Step>(19, {0.225f, right}), 0, 0},
        {"speed 90", std::vector<Step>(20, {14.0f / 90, right}), 0, 0},
        {"speed 100", std::vector<Step>(24, {14.0f / 100, down}), 0, 0},
        {"shorter than a frame", std::vector<Step>(50, {0.01f, right}), 0, 0},
        {"a whole number of frames", std::vector<Step>(10, {0.2f, right}), 0, 0},
        {"steps that take no time", std::vector<Step>(5, {0, right}), 0, 0},
        {"moves, waits and slowed moves",
         {{0.2f, right}, {0.2f, {}}, {0.4f, right}, {14.0f / 55, down}, {0.01f, {}}, {0.2f, down}},
         0,
         0},
        {"paused and resumed", std::vector<Step>(12, {14.0f / 80, right}), 30, 47},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* chained = addRunningNode({50, 500});
        Node* single = addRunningNode({50, 500});
        Trace sequences;
        Trace chain;
        walkAsSequences(chained, c.steps, sequences);
        walkAsChain(single, c.steps, chain);
        for (int frame = 0; frame < 400; ++frame) {
            // Pausing happens before the frame is stepped, so a window from 30 to 47 freezes both
            // nodes for 17 frames.
            if (frame == c.pauseFrom && c.pauseFrom != c.pauseUntil) {
                chained->pause();
                single->pause();
            }
            if (frame == c.pauseUntil && c.pauseFrom != c.pauseUntil) {
                chained->resume();
                single->resume();
            }
            harness_.step();
            sequences.positions.push_back(chained->getPosition());
            chain.positions.push_back(single->getPosition());
        }
        // Makes sure the reference walk got through all its steps within the 400 frames; two equal
        // but unfinished traces would prove little.
        ASSERT_EQ(sequences.planFrames.size(), c.steps.size());
        EXPECT_EQ(chain, sequences);
        EXPECT_EQ(single->getNumberOfRunningActions(), 0u);
        // The call-backs refer to this round's traces, so the nodes leave before those go out of
        // scope.
        chained->removeFromParent();
        single->removeFromParent();
    }
}

TEST_F(StepChainTest, APlannerThatSetsNoStepEndsTheChainInThatFrame) {
    unsigned plannedAt = 0;
    StepChain* chain = StepChain::create([&](StepChain&) { plannedAt = frameBeingRun(); });
    chain->moveBy(0.2f, {14, 0});
    const unsigned start = framesRun();
    node_->runAction(chain);
    harness_.step(12);
    // A step of 0.2 s lasts 12 frames, so the planner is called in the twelfth, and the chain is
    // gone when that same frame is over.
    EXPECT_EQ(plannedAt, start + 12);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node_->getPosition(), Vec2(64, 500));
}

TEST_F(StepChainTest, AChainWithoutAFirstStepEndsAtOnce) {
    bool planned = false;
    node_->runAction(StepChain::create([&](StepChain&) { planned = true; }));
    harness_.step();
    // The planner is asked only after a step, not to supply a missing first one.
    EXPECT_FALSE(planned);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node_->getPosition(), Vec2(50, 500));
}

TEST_F(StepChainTest, APlannerThatRemovesTheNodeWithCleanupStopsTheChain) {
    int plans = 0;
    bool validInsidePlan = false;
    StepChain* chain = StepChain::create([&](StepChain& walk) {
        ++plans;
        walk.moveBy(0.2f, {14, 0});
        // Removes the chain's own node while the chain is still inside its planner, and after a
        // new step was set. That step must not be walked, which is why the planner is expected to
        // run just once.
        node_->removeFromParentAndCleanup(true);
        validInsidePlan = node_->getNumberOfRunningActions() == 0 && node_->getParent() == nullptr;
    });
    chain->moveBy(0.01f, {14, 0});
    node_->runAction(chain);
    harness_.step(30);
    EXPECT_EQ(plans, 1);
    EXPECT_TRUE(validInsidePlan);
    // Asks the scene and not node_, which may have gone with its last reference.
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(StepChainTest, OnlyAChainStoppedBeforeItEndsSaysSo) {
    struct Case {
        const char* name;
        std::function<void(Node*)> after12Frames;
        int expectedCalls;
    };
    const Case cases[] = {
        {"ended by its planner", [](Node*) {}, 0},
        {"its node's actions stopped", [](Node* node) { node->stopAllActions(); }, 1},
        {"its node removed with clean-up", [](Node* node) { node->removeFromParent(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference keeps the node valid after a case has removed it from the scene, up to the
        // second removal at the end of the loop.
        RefPtr<Node> node = addRunningNode({50, 500});
        int plans = 0;
        int stoppedEarly = 0;
        StepChain* chain = StepChain::create([&plans](StepChain& walk) {
            // The first plan, in frame 12, sets a second step; the next, in frame 24, sets none.
            // In the first case the chain so ends by itself within the 30 further frames.
            if (++plans < 2) {
                walk.moveBy(0.2f, {14, 0});
            }
        });
        chain->setOnStoppedEarly([&stoppedEarly] { ++stoppedEarly; });
        chain->moveBy(0.2f, {14, 0});
        node->runAction(chain);
        harness_.step(12);
        c.after12Frames(node.get());
        harness_.step(30);
        EXPECT_EQ(stoppedEarly, c.expectedCalls);
        node->removeFromParent();
    }
}

TEST_F(StepChainTest, AnEarlyStopThatRemovesTheNodesActionsLeavesTheManagerSound) {
    struct Case {
        const char* name;
        // What the chain's early-stop call-back removes, given the node and the chain.
        std::function<void(Node*, StepChain*)> onStop;
        // How the chain is stopped after 12 frames.
        std::function<void(Node*, StepChain*)> stop;
    };
    constexpr int kOtherTag = 7;
    // These serve both as the way to stop the chain and as what its call-back does, so a case can
    // have the call-back repeat the very removal that is under way.
    const auto allActions = [](Node* node, StepChain*) { node->stopAllActions(); };
    const auto otherAction = [](Node* node, StepChain*) { node->stopActionByTag(kOtherTag); };
    const auto itself = [](Node* node, StepChain* chain) { node->stopAction(chain); };
    const auto removal = [](Node* node, StepChain*) { node->removeFromParent(); };
    const Case cases[] = {
        {"all actions, on stopping all", allActions, allActions},
        {"all actions, on stopping the chain", allActions, itself},
        {"all actions, on removal with clean-up", allActions, removal},
        {"the other action, on stopping all", otherAction, allActions},
        {"the other action, on stopping the chain", otherAction, itself},
        {"itself, on stopping all", itself, allActions},
        {"itself, on stopping the chain", itself, itself},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node = addRunningNode({50, 500});
        RefPtr<Node> other = addRunningNode({50, 10});
        int stoppedEarly = 0;
        // This planner sets another step each time, so the chain ends only by being stopped.
        RefPtr<StepChain> chain = StepChain::create([](StepChain& walk) {
            walk.moveBy(0.2f, {14, 0});
        });
        // Captures a raw pointer because a counted one, held by the chain's own call-back, would
        // keep the chain alive for good.
        chain->setOnStoppedEarly([&, raw = chain.get()] {
            ++stoppedEarly;
            c.onStop(node.get(), raw);
        });
        chain->moveBy(0.2f, {14, 0});
        node->runAction(chain.get());
        // Lasts 5 s, so it is still running when the chain is stopped after 12 frames.
        node->runAction(DelayTime::create(5))->setTag(kOtherTag);
        other->runAction(MoveBy::create(1, {60, 0}));
        harness_.step(12);
        c.stop(node.get(), chain.get());
        const Vec2 stoppedAt = node->getPosition();
        harness_.step(60);
        // One call is expected even where the call-back stops the chain a second time.
        EXPECT_EQ(stoppedEarly, 1);
        EXPECT_EQ(node->getPosition(), stoppedAt);
        // The bystander's move takes 60 of the 72 frames, so it must have gone the full way from
        // 50 to 110 undisturbed.
        EXPECT_EQ(other->getPosition(), Vec2(110, 10));
        node->removeFromParent();
        other->removeFromParent();
    }
}

TEST_F(StepChainTest, StoppedMidStepTheNodeStaysWhereItIs) {
    StepChain* chain = StepChain::create([](StepChain& walk) { walk.moveBy(0.2f, {14, 0}); });
    chain->moveBy(0.2f, {14, 0});
    node_->runAction(chain);
    harness_.step(18);  // one and a half steps
    const Vec2 stoppedAt = node_->getPosition();
    node_->stopAllActions();
    harness_.step(30);
    EXPECT_EQ(node_->getPosition(), stoppedAt);
    // After 18 frames the node is half-way through its second step, near 50 + 14 + 7 = 71.
    // Stopping must neither complete the step at 78 nor take it back to 64.
    EXPECT_GT(stoppedAt.x, 64);
    EXPECT_LT(stoppedAt.x, 78);
}

}  // namespace
}  // namespace engine
