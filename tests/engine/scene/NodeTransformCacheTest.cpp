/*
 * Checks that the transforms a node keeps stay true when the node changes or moves in the tree.
 * The fixture chains parent, child and grandchild. One test runs a table of setters over the two
 * upper nodes and compares with a freshly built node and with the product of the chain's
 * transforms; the other moves the grandchild between parents. Questions are asked before a change
 * as well as after it, so that there is something kept to go stale.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Node;
using engine::RefPtr;
using engine::Vec2;

// Transforms are kept between changes: every change must show in the next question, in the node
// and in everything below it.
class NodeTransformCacheTest : public ::testing::Test {
protected:
    NodeTransformCacheTest() {
        parent_->setPosition(100, 50);
        parent_->setContentSize({200, 100});
        parent_->addChild(child_.get());
        child_->setContentSize({40, 20});
        child_->setPosition(10, 10);
        child_->addChild(grandchild_.get());
        grandchild_->setPosition(5, 5);
    }

    engine::testing::Harness harness_;
    RefPtr<Node> parent_ = Node::create();
    RefPtr<Node> child_ = Node::create();
    RefPtr<Node> grandchild_ = Node::create();
};

struct Change {
    const char* name;
    std::function<void(Node&)> apply;
};

TEST_F(NodeTransformCacheTest, EveryChangeOfANodeReachesItsOwnTransformAndItsDescendants) {
    const Change changes[] = {
        {"position", [](Node& n) { n.setPosition(30, 40); }},
        {"position x", [](Node& n) { n.setPositionX(-7); }},
        {"anchor",
         [](Node& n) {
             n.setAnchorPoint({0.5f, 0.5f});
         }},
        {"content size under an anchor",
         [](Node& n) {
             n.setAnchorPoint({1, 1});
             n.setContentSize({80, 60});
         }},
        {"scale", [](Node& n) { n.setScale(2); }},
        {"scale x", [](Node& n) { n.setScaleX(3); }},
        {"scale y", [](Node& n) { n.setScaleY(0.5f); }},
        {"rotation", [](Node& n) { n.setRotation(30); }},
        {"skew x", [](Node& n) { n.setRotationSkewX(90); }},
        {"skew y", [](Node& n) { n.setRotationSkewY(180); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Changes pile up: nothing is reset between the two nodes or between rows, so a row starts
        // from what the earlier ones left. Reordering rows may leave one without effect and fail
        // the EXPECT_NE below.
        for (Node* changed : {parent_.get(), child_.get()}) {
            // Asked first, so that what is kept would be stale.
            const Vec2 before = grandchild_->convertToWorldSpace({1, 2});
            const engine::Rect boxBefore = child_->getBoundingBox();
            change.apply(*changed);

            // The same node built from scratch gives the truth.
            RefPtr<Node> fresh = Node::create();
            fresh->setPosition(changed->getPosition());
            fresh->setAnchorPoint(changed->getAnchorPoint());
            fresh->setContentSize(changed->getContentSize());
            fresh->setScale(changed->getScaleX(), changed->getScaleY());
            // Rotation is carried over as its two skews, which also covers the rows that set one
            // skew alone.
            fresh->setRotationSkewX(changed->getRotationSkewX());
            fresh->setRotationSkewY(changed->getRotationSkewY());
            const engine::AffineTransform expected = fresh->getNodeToParentTransform();
            const engine::AffineTransform actual = changed->getNodeToParentTransform();
            EXPECT_EQ(actual.a, expected.a);
            EXPECT_EQ(actual.b, expected.b);
            EXPECT_EQ(actual.c, expected.c);
            EXPECT_EQ(actual.d, expected.d);
            EXPECT_EQ(actual.tx, expected.tx);
            EXPECT_EQ(actual.ty, expected.ty);

            // The point passes through the grandchild's transform first and the parent's last.
            // parent_ has no parent, so this product is the whole way to the world.
            const Vec2 world = parent_->getNodeToParentTransform()
                                   .after(child_->getNodeToParentTransform())
                                   .after(grandchild_->getNodeToParentTransform())
                                   .apply({1, 2});
            EXPECT_EQ(grandchild_->convertToWorldSpace({1, 2}), world);
            EXPECT_NE(grandchild_->convertToWorldSpace({1, 2}), before);
            // The child's box has to differ only after a change to the child itself.
            if (changed == child_.get()) {
                EXPECT_NE(child_->getBoundingBox(), boxBefore);
            }
        }
    }
}

TEST_F(NodeTransformCacheTest, ANodeMovedToAnotherParentTakesItsPlaceInTheWorld) {
    RefPtr<Node> other = Node::create();
    other->setPosition(500, 500);
    // 100 + 10 + 5 and 50 + 10 + 5. Asking here also fills what the move must make stale.
    EXPECT_EQ(grandchild_->convertToWorldSpace({}), Vec2(115, 65));

    // The fixture's RefPtr keeps the grandchild alive without a parent; its world position is then
    // its own.
    child_->removeChild(grandchild_.get(), false);
    EXPECT_EQ(grandchild_->convertToWorldSpace({}), Vec2(5, 5));
    other->addChild(grandchild_.get());
    EXPECT_EQ(grandchild_->convertToWorldSpace({}), Vec2(505, 505));
    // The way back must follow the move too: 506 - 505 and 507 - 505.
    EXPECT_EQ(grandchild_->convertToNodeSpace({506, 507}), Vec2(1, 2));
}

}  // namespace
