/*
 * Exercises the scene node: child order and lookup, transforms, enter and exit, scheduled
 * callbacks, actions, removal and opacity. Life-cycle tests use a node that writes events to a
 * journal owned by the fixture, so the exact order of enter, exit and destruction can be compared.
 * Nodes are created autoreleased, so a test that steps the harness while a node is outside the
 * scene holds it in a RefPtr. Other tests rely on a removed node lasting until the frame ends.
 */
#include "engine/scene/Node.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/CountingAction.h"

#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::RefPtr;
using engine::Vec2;
using ::testing::ElementsAre;

// A node that writes its enter, exit and destruction into a shared journal.
class JournalNode : public Node {
public:
    // The journal is attached after construction and used without a check from then on, so it must
    // be valid and outlive the node.
    static JournalNode* create(const std::string& name, std::vector<std::string>* journal) {
        JournalNode* node = engine::createAutoreleased<JournalNode>();
        node->setName(name);
        node->journal_ = journal;
        return node;
    }
    ~JournalNode() override { journal_->push_back("destroyed " + getName()); }
    void onEnter() override {
        // Written before the base call, which passes the enter on to the children, so a parent
        // stands ahead of its children in the journal.
        journal_->push_back("enter " + getName());
        Node::onEnter();
    }
    void onExit() override {
        journal_->push_back("exit " + getName());
        // The base call takes the children out too, so the hook below runs when the whole subtree
        // has already exited.
        Node::onExit();
        if (onExitHook) {
            onExitHook();
        }
    }
    // Optional; lets a test run code from inside the node's exit, such as a second removal.
    std::function<void()> onExitHook;

private:
    std::vector<std::string>* journal_ = nullptr;
};

using engine::testing::CountingAction;

class NodeTest : public ::testing::Test {
protected:
    NodeTest() {
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
    }

    // Lists the children in the order the parent keeps them, which is sorted as soon as they are
    // added, with no frame needed.
    std::vector<std::string> names(const Node* parent) {
        std::vector<std::string> result;
        for (const auto& child : parent->getChildren()) {
            result.push_back(child->getName());
        }
        return result;
    }

    static Node* named(const std::string& name) {
        Node* node = Node::create();
        node->setName(name);
        return node;
    }

    std::vector<std::string> journal;  // outlives the nodes the harness ends
    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
};

TEST_F(NodeTest, ChildrenAreOrderedByZOrderThenByInsertion) {
    // The parent is in no scene, so this reference is what owns it during the test.
    RefPtr<Node> parent = Node::create();
    parent->addChild(named("a"), 1);
    parent->addChild(named("b"), -1);
    parent->addChild(named("c"), 1);
    parent->addChild(named("d"), 0);
    EXPECT_THAT(names(parent.get()), ElementsAre("b", "d", "a", "c"));

    // Giving "a" the order it already has still moves it: b, d, a, c becomes b, d, c, a. Raising
    // "b" to 2 then puts it last.
    parent->reorderChild(parent->getChildByName("a"), 1);  // moves behind its equals
    parent->getChildByName("b")->setLocalZOrder(2);
    EXPECT_THAT(names(parent.get()), ElementsAre("d", "c", "a", "b"));
}

TEST_F(NodeTest, ChildrenAreFoundAndRemovedByTagAndName) {
    RefPtr<Node> parent = Node::create();
    Node* tower = named("tower");
    parent->addChild(tower, 0, 7);
    parent->addChild(named("monster"));
    EXPECT_EQ(parent->getChildByTag(7), tower);
    EXPECT_EQ(parent->getChildByName("tower"), tower);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(parent->getChildByName("bullet"), nullptr);

    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    // The removed tower can still be read because its autoreleased reference lasts until a frame
    // is run.
    EXPECT_EQ(tower->getParent(), nullptr);
    EXPECT_THAT(names(parent.get()), ElementsAre("monster"));
}

TEST_F(NodeTest, TransformPlacesTheAnchorAtThePositionAndTurnsClockwise) {
    struct Case {
        const char* name;
        Vec2 anchor;
        Vec2 position;
        float scaleX, scaleY;
        // In degrees.
        float skewX, skewY;  // equal skews are a rotation
        Rect boundingBox;
        Vec2 localPoint;
        Vec2 parentPoint;
    };
    // All cases use a node of 40 x 20. For the scaled one the anchor lies (40, 5) from the corner
    // after scaling, so the corner is at (100 - 40, 50 - 5) = (60, 45), and the far corner (40,
    // 20) lands at (60 + 80, 45 + 10) = (140, 55). A clockwise quarter turn sends (40, 0) to (0,
    // -40), as y points up.
    const Case cases[] = {
        {"centre anchor", {0.5f, 0.5f}, {100, 50}, 1, 1, 0, 0, {80, 40, 40, 20}, {0, 0}, {80, 40}},
        {"scaled about the anchor",
         {0.5f, 0.5f},
         {100, 50},
         2,
         0.5f,
         0,
         0,
         {60, 45, 80, 10},
         {40, 20},
         {140, 55}},
        {"quarter turn clockwise",
         {0, 0},
         {0, 0},
         1,
         1,
         90,
         90,
         {0, -40, 20, 40},
         {40, 0},
         {0, -40}},
        {"half turn about the centre",
         {0.5f, 0.5f},
         {0, 0},
         1,
         1,
         180,
         180,
         {-20, -10, 40, 20},
         {0, 0},
         {20, 10}},
        {"y skew 180 mirrors left to right",
         {0.5f, 0},
         {100, 0},
         1,
         1,
         0,
         180,
         {80, 0, 40, 20},
         {0, 20},
         {120, 20}},
    };
    for (const Case& c : cases) {
        RefPtr<Node> node = Node::create();
        node->setContentSize({40, 20});
        node->setAnchorPoint(c.anchor);
        node->setPosition(c.position);
        node->setScale(c.scaleX, c.scaleY);
        // The two skews are set one by one so that the mirrored case, with a y skew alone, can
        // share this loop.
        node->setRotationSkewX(c.skewX);
        node->setRotationSkewY(c.skewY);
        EXPECT_EQ(node->getBoundingBox(), c.boundingBox) << c.name;
        EXPECT_EQ(node->getNodeToParentTransform().apply(c.localPoint), c.parentPoint) << c.name;
    }
}

TEST_F(NodeTest, PointsConvertBetweenNodeAndWorldThroughEveryAncestor) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 10);
    child->setRotation(90);
    parent->addChild(child);
    scene->addChild(parent);

    // From the child outwards: (5, 0) turns to (0, -5), the child's position makes it (10, 5), and
    // the parent doubles that and adds 100, giving (120, 110).
    EXPECT_EQ(child->convertToWorldSpace({5, 0}), Vec2(120, 110));
    const Vec2 back = child->convertToNodeSpace({120, 110});
    // The way back inverts the scale and the turn, so a small rounding error is allowed.
    EXPECT_NEAR(back.x, 5, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
    EXPECT_EQ(parent->convertToNodeSpace({120, 110}), Vec2(10, 5));
}

TEST_F(NodeTest, EnterAndExitRunThroughTheWholeSubtree) {
    JournalNode* parent = JournalNode::create("parent", &journal);
    JournalNode* child = JournalNode::create("child", &journal);
    JournalNode* grandchild = JournalNode::create("grandchild", &journal);
    child->addChild(grandchild);
    parent->addChild(child);
    // Building the tree outside a running scene enters nobody; the entries start when the parent
    // joins the scene.
    EXPECT_TRUE(journal.empty());

    scene->addChild(parent);
    EXPECT_TRUE(grandchild->isRunning());
    JournalNode* late = JournalNode::create("late", &journal);
    // The child is already running, so a node added to it enters at once.
    child->addChild(late);
    EXPECT_THAT(journal,
                ElementsAre("enter parent", "enter child", "enter grandchild", "enter late"));

    journal.clear();
    // Keeps the subtree alive past its removal, whatever else still refers to it, so that no
    // destruction can slip into the journal before the check.
    parent->retain();
    parent->removeFromParent();
    EXPECT_FALSE(grandchild->isRunning());
    EXPECT_THAT(journal, ElementsAre("exit parent", "exit child", "exit grandchild", "exit late"));
    parent->release();
}

TEST_F(NodeTest, CallbacksAndActionsArePausedWhileTheNodeIsNotRunning) {
    RefPtr<Node> node = Node::create();
    int ticks = 0;
    // An interval of 0 means once a frame, so the ticks can be compared with the number of steps.
    node->schedule([&ticks](float) { ++ticks; }, 0, "tick");
    auto* action = static_cast<CountingAction*>(node->runAction(CountingAction::create()));
    harness.step(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(action->steps, 0);

    scene->addChild(node.get());
    harness.step(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(action->steps, 2);

    // Without cleanup the callback and the action stay on the node, merely paused. That is why
    // both counts go on from 2 to 3 once it is back in the scene.
    node->removeFromParentAndCleanup(false);
    harness.step(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(action->steps, 2);

    scene->addChild(node.get());
    harness.step(1);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(action->steps, 3);
}

TEST_F(NodeTest, ActionsRunOnAPausedNodeWaitForItsResume) {
    RefPtr<Node> node = Node::create();
    scene->addChild(node.get());
    node->pause();
    // The action is added after the pause, so it has to start out paused rather than be stopped
    // along with older ones.
    auto* action = static_cast<CountingAction*>(node->runAction(CountingAction::create()));
    harness.step(2);
    EXPECT_EQ(action->steps, 0);

    node->resume();
    harness.step(2);
    EXPECT_EQ(action->steps, 2);
}

// Notes the time step of every per-frame update.
class UpdatingNode : public Node {
public:
    static UpdatingNode* create() { return engine::createAutoreleased<UpdatingNode>(); }
    void update(float dt) override { steps.push_back(dt); }
    std::vector<float> steps;
};

TEST_F(NodeTest, PerFrameUpdateGetsEachFramesTimeOnceTheNodeRuns) {
    RefPtr<UpdatingNode> node = UpdatingNode::create();
    node->scheduleUpdate();
    harness.step(1);
    // The update was requested before the node had a scene, so the frame just run does not reach
    // it and its time is not made up for later.
    EXPECT_TRUE(node->steps.empty());

    scene->addChild(node.get());
    harness.step(2);
    EXPECT_THAT(node->steps,
                ElementsAre(engine::testing::Harness::kFrame, engine::testing::Harness::kFrame));
    node->unscheduleUpdate();
    harness.step(1);
    EXPECT_EQ(node->steps.size(), 2u);
}

TEST_F(NodeTest, RemovalWithCleanupStopsCallbacksAndActionsOfTheSubtree) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    // With an interval of one second and no frame run, the callback does not fire; the test asks
    // only whether it is still registered.
    child->schedule([](float) {}, 1.0f, "tick");
    child->runAction(CountingAction::create());

    // The parent alone is removed, yet cleanup must reach down to the child. The child stays
    // readable because no frame is run before the checks.
    parent->removeFromParent();
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTest, OnExitRunsBeforeTheRemovalReturns) {
    auto& dispatcher = engine::Director::getInstance().getEventDispatcher();
    JournalNode* popup = JournalNode::create("popup", &journal);
    // Removes by name, so it would also take away a listener that a later popup registered. The
    // exit must therefore be over before removeFromParent returns.
    popup->onExitHook = [&dispatcher] { dispatcher.removeCustomEventListeners("popup_closed"); };
    scene->addChild(popup);
    dispatcher.addCustomEventListener("popup_closed", [](engine::EventCustom*) {});

    popup->removeFromParent();
    EXPECT_FALSE(dispatcher.hasListenersFor("popup_closed"));
    // The next popup registers the same name at once.
    dispatcher.addCustomEventListener("popup_closed", [](engine::EventCustom*) {});
    // A frame passes to show that no delayed exit removes the new listener.
    harness.step(1);
    EXPECT_TRUE(dispatcher.hasListenersFor("popup_closed"));
}

TEST_F(NodeTest, RemovalRepeatedFromTheNodesOwnOnExitHappensOnce) {
    JournalNode* node = JournalNode::create("node", &journal);
    // The hook runs inside the first removal. If the second one went through the exit again, the
    // journal would hold more than one exit entry.
    node->onExitHook = [node] { node->removeFromParent(); };
    scene->addChild(node);
    node->removeFromParent();
    harness.step(1);
    EXPECT_THAT(journal, ElementsAre("enter node", "exit node", "destroyed node"));
}

TEST_F(NodeTest, NodeRemovedInsideItsOwnCallbackStaysValidUntilTheFrameEnds) {
    JournalNode* monster = JournalNode::create("monster", &journal);
    scene->addChild(monster);
    std::string nameAfterRemoval;
    monster->schedule(
        [monster, &nameAfterRemoval](float) {
            monster->removeFromParent();
            nameAfterRemoval = monster->getName();
            // The removal has already unscheduled this very callback, which goes on using its
            // captured variables, so the running function must be kept alive as well as the node.
            EXPECT_FALSE(monster->isScheduled("walk"));
        },
        0, "walk");

    harness.step(1);
    EXPECT_EQ(nameAfterRemoval, "monster");
    // The single step covers both the callback and the end of the frame, so the destruction is
    // already in the journal.
    EXPECT_THAT(journal, ElementsAre("enter monster", "exit monster", "destroyed monster"));
}

TEST_F(NodeTest, NodeRemovedInsideItsOwnEventHandlerStaysValidUntilItReturns) {
    auto& dispatcher = engine::Director::getInstance().getEventDispatcher();
    JournalNode* banner = JournalNode::create("banner", &journal);
    scene->addChild(banner);
    std::string nameAfterRemoval;
    auto* listener = engine::EventListenerCustom::create(
        "event_monster_lastwave", [banner, &nameAfterRemoval](engine::EventCustom*) {
            banner->removeFromParent();
            nameAfterRemoval = banner->getName();
        });
    // Tied to the banner, the listener goes away with it, although it is the one being run at that
    // moment.
    dispatcher.addEventListenerWithSceneGraphPriority(listener, banner);

    dispatcher.dispatchCustomEvent("event_monster_lastwave");
    EXPECT_EQ(nameAfterRemoval, "banner");
    // The listener is gone right after the dispatch, while the banner itself lasts until the next
    // frame is done.
    EXPECT_FALSE(dispatcher.hasListenersFor("event_monster_lastwave"));
    harness.step(1);
    EXPECT_THAT(journal, ElementsAre("enter banner", "exit banner", "destroyed banner"));
}

TEST_F(NodeTest, ChildrenAddedAndRemovedInsideCallbacksJoinAndLeaveCleanly) {
    Node* layer = Node::create();
    scene->addChild(layer);
    layer->addChild(JournalNode::create("old", &journal));
    layer->scheduleOnce(
        [this, layer](float) {
            layer->removeChildByName("old");
            layer->addChild(JournalNode::create("new", &journal));
        },
        0, "swap");

    // The second frame would reveal a swap that ran twice or a new child that did not last.
    harness.step(2);
    EXPECT_THAT(names(layer), ElementsAre("new"));
    EXPECT_TRUE(layer->getChildByName("new")->isRunning());
    // The old node exits during the callback but is destroyed only after the new one has entered,
    // when the frame lets it go.
    EXPECT_THAT(journal, ElementsAre("enter old", "exit old", "enter new", "destroyed old"));
}

TEST_F(NodeTest, OpacityReachesTheChildren) {
    Node* parent = Node::create();
    parent->setOpacity(128);
    Node* child = Node::create();
    child->setOpacity(128);
    parent->addChild(child);
    // The opacities multiply: 128 * 128 / 255 is about 64.25, so 64. Neither a scene nor a frame
    // is needed for this.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(parent->getDisplayedOpacity(), 128);
}

}  // namespace
