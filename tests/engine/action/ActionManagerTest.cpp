/*
 * Checks when the actions of a node are stepped, held back, found by tag and dropped, and in which
 * order nodes take their turn within a frame. The cases attach actions, drive whole frames through
 * the shared fixture's harness and compare positions, call-back results and counts of running
 * actions. A frame is 1/60 s, so the 0.2 s moves take 12 frames; splits such as 6 + 6 or 11 + 1
 * rest on that.
 */
#include "engine/action/ActionManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/Sequence.h"
#include "tests/engine/action/ActionTestFixture.h"

namespace engine {
namespace {

class ActionManagerTest : public ActionTestFixture {};

TEST_F(ActionManagerTest, ActionsRunBeforeTheNodeEntersStartWhenItEnters) {
    // Held by a RefPtr because no parent keeps the node during the frames before it joins the
    // scene.
    RefPtr<Node> waiting = Node::create();
    waiting->setPosition(50, 10);
    waiting->runAction(MoveBy::create(0.2f, {14, 0}));
    // Thirty frames exceed the 12 the move needs, so a move stepped outside the scene would have
    // ended by now.
    harness_.step(30);
    EXPECT_EQ(waiting->getPosition(), Vec2(50, 10));
    EXPECT_EQ(waiting->getNumberOfRunningActions(), 1u);

    scene_->addChild(waiting.get());
    // The waiting frames must not count: eleven frames leave the move short of 64 and the twelfth
    // lands on it.
    harness_.step(11);
    EXPECT_LT(waiting->getPositionX(), 64);
    harness_.step();
    EXPECT_EQ(waiting->getPosition(), Vec2(64, 10));
    EXPECT_EQ(waiting->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, NodeTakenOutWithoutCleanupHoldsItsActionUntilItIsBack) {
    node_->runAction(MoveBy::create(0.2f, {14, 0}));
    harness_.step(6);
    // The scene lets go of the node below while the test goes on using the raw node_, so this
    // reference keeps it alive until it is added back.
    RefPtr<Node> kept = node_;
    Vec2 reached = node_->getPosition();
    scene_->removeChild(node_, false);
    harness_.step(30);
    EXPECT_EQ(node_->getPosition(), reached);
    scene_->addChild(node_);
    harness_.step(6);
    EXPECT_EQ(node_->getPosition(), Vec2(64, 500));
}

TEST_F(ActionManagerTest, PausedDirectorFreezesActions) {
    Director& director = Director::getInstance();
    bool called = false;
    node_->runAction(
        Sequence::create(MoveBy::create(0.2f, {14, 0}), CallFunc::create([&] { called = true; })));
    harness_.step(6);
    Vec2 reached = node_->getPosition();
    director.pause();
    harness_.step(60);
    EXPECT_EQ(node_->getPosition(), reached);
    EXPECT_FALSE(called);
    director.resume();
    // Six frames ran before the pause, so these six complete the move, and the call-back follows
    // in the same frame as the landing.
    harness_.step(6);
    EXPECT_EQ(node_->getPosition(), Vec2(64, 500));
    EXPECT_TRUE(called);
}

TEST_F(ActionManagerTest, ActionsAddedByACallBackFirstRunInTheNextFrameOnAnyNode) {
    Node* other = addRunningNode({0, 0});
    unsigned addedAt = 0;
    node_->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                          // The total is raised only after the frame, hence the
                                          // one added by frameBeingRun(); the value then equals
                                          // framesRun() once the sixth step is over.
                                          addedAt = frameBeingRun();
                                          // Two frames long, so x reads 5 after one frame and 10
                                          // after two; a step in the frame that added it would
                                          // show one frame early.
                                          other->runAction(MoveBy::create(2.0f / 60, {10, 0}));
                                      })));
    // Started after this node's, so the other node's actions are reached later in each frame.
    other->runAction(DelayTime::create(10));
    harness_.step(6);
    ASSERT_EQ(addedAt, framesRun());
    EXPECT_EQ(other->getPosition(), Vec2(0, 0));
    harness_.step();
    EXPECT_NEAR(other->getPositionX(), 5.0f, 1e-3f);
    harness_.step();
    EXPECT_EQ(other->getPosition(), Vec2(10, 0));
}

TEST_F(ActionManagerTest, TaggedActionIsFoundAndStoppedByTag) {
    Action* move = MoveBy::create(0.2f, {14, 0});
    move->setTag(7);
    node_->runAction(move);
    node_->runAction(DelayTime::create(1));
    EXPECT_EQ(node_->getActionByTag(7), move);
    node_->stopActionByTag(7);
    EXPECT_EQ(node_->getActionByTag(7), nullptr);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    // The full length of the move: an action still running would have reached 64 by now.
    harness_.step(12);
    EXPECT_EQ(node_->getPosition(), Vec2(50, 500));
}

}  // namespace
// Nodes are stepped in the order they first got an action; a node whose last action ended and
// that gets a new one comes after those that kept theirs, in the frame's walk and in the count of
// what runs.
TEST_F(ActionManagerTest, ANodeBackWithANewActionIsSteppedAfterTheNodesThatKeptTheirs) {
    std::vector<std::string> order;
    Node* first = addRunningNode({0, 0});
    Node* second = addRunningNode({0, 0});
    const auto noting = [&order](const char* name) {
        return Sequence::create(DelayTime::create(0.1f),
                                CallFunc::create([&order, name] { order.push_back(name); }));
    };
    // Ends in the first frame and leaves this node without actions, which costs it its place ahead
    // of the second node.
    first->runAction(CallFunc::create([] {}));
    second->runAction(MoveBy::create(10, {1, 0}));
    harness_.step(1);
    EXPECT_EQ(first->getNumberOfRunningActions(), 0u);
    ASSERT_EQ(Director::getInstance().getActionManager().getNumberOfRunningActions(), 1u);

    // Added first, yet its node now comes second.
    first->runAction(noting("first"));
    second->runAction(noting("second"));
    // Both delays of 0.1 s run out in this sixth frame, so the order of the names is the order in
    // which the nodes were stepped.
    harness_.step(6);
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(Director::getInstance().getActionManager().getNumberOfRunningActions(), 1u);
}

// Stopping every action of many nodes from one call-back, mid-frame, leaves the rest of the frame
// stepping the nodes that still have theirs, and nothing of the stopped ones.
TEST_F(ActionManagerTest, ActionsStoppedMidFrameAreNotSteppedAndTheRestGoOn) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 6; ++i) {
        nodes.push_back(addRunningNode({0, 0}));
    }
    nodes[0]->runAction(CallFunc::create([&nodes] {
        // Nodes 1, 3 and 5 lose their moves in the first frame, before their own turn, since
        // nodes[0] got its action first. A single step would already have put them at x = 1.
        for (int i = 1; i < 6; i += 2) {
            nodes[static_cast<std::size_t>(i)]->stopAllActions();
        }
    }));
    for (int i = 1; i < 6; ++i) {
        nodes[static_cast<std::size_t>(i)]->runAction(MoveBy::create(0.5f, {30, 0}));
    }
    harness_.step(30);
    for (int i = 1; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nodes[static_cast<std::size_t>(i)]->getPositionX(), i % 2 == 1 ? 0.0f : 30.0f);
        EXPECT_EQ(nodes[static_cast<std::size_t>(i)]->getNumberOfRunningActions(), 0u);
    }
}

}  // namespace engine
