/*
 * Follows reference counts through creation, the end of a frame, parenting and smart pointers,
 * with nodes that report their own destruction. The pool owns a new object's first reference until
 * a harness step drains it; from then on the object lives through its RefPtr holders or its
 * parent.
 */
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/testing/Harness.h"

namespace {

// A node that reports its destruction.
class Probe : public engine::Node {
public:
    // The flag must outlive the probe, whose destructor writes to it.
    static Probe* create(bool* destroyed) {
        Probe* probe = engine::createAutoreleased<Probe>();
        probe->destroyed_ = destroyed;
        return probe;
    }
    ~Probe() override {
        if (destroyed_) {
            *destroyed_ = true;
        }
    }

private:
    bool* destroyed_ = nullptr;
};

class RefTest : public ::testing::Test {
protected:
    engine::testing::Harness harness;
};

TEST_F(RefTest, CreateHandsTheFirstReferenceToThePoolWhichDrainsAtFrameEnd) {
    bool destroyed = false;
    Probe* probe = Probe::create(&destroyed);
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(probe));

    // The drain drops the last reference, so the raw pointer dangles from here on and only the
    // flag may be read.
    harness.step(1);
    EXPECT_TRUE(destroyed);
}

TEST_F(RefTest, RefPtrKeepsAnObjectPastTheFrameAndDropsItWhenReset) {
    bool destroyed = false;
    engine::RefPtr<Probe> holder = Probe::create(&destroyed);
    harness.step(3);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(holder->getReferenceCount(), 1u);

    holder = nullptr;
    EXPECT_TRUE(destroyed);
}

TEST_F(RefTest, ParentHoldsItsChildren) {
    bool childDestroyed = false;
    engine::RefPtr<engine::Node> parent = engine::Node::create();
    parent->addChild(Probe::create(&childDestroyed));
    harness.step(1);
    EXPECT_FALSE(childDestroyed);
    ASSERT_EQ(parent->getChildrenCount(), 1u);

    parent = nullptr;
    EXPECT_TRUE(childDestroyed);
}

TEST_F(RefTest, CopiesAndMovesOfRefPtrCountAsHolders) {
    bool destroyed = false;
    engine::RefPtr<Probe> first = Probe::create(&destroyed);
    harness.step(1);
    engine::RefPtr<Probe> copy = first;
    EXPECT_EQ(first->getReferenceCount(), 2u);
    // Moving into a RefPtr of the base class hands the reference over: the source becomes null and
    // the count stays at 2, for the copy and the new holder.
    engine::RefPtr<engine::Node> moved = std::move(first);
    EXPECT_FALSE(first);
    EXPECT_EQ(copy->getReferenceCount(), 2u);

    copy.reset();
    EXPECT_FALSE(destroyed);
    moved = nullptr;
    EXPECT_TRUE(destroyed);
}

// Records, as it is destroyed, what the holder that dropped it points at by then.
class Watcher : public engine::Node {
public:
    // Both pointers must be set before the node dies, as they are followed without a check.
    ~Watcher() override { *seen = holder->get(); }
    const engine::RefPtr<engine::Node>* holder = nullptr;
    engine::Node** seen = nullptr;
};

TEST_F(RefTest, MoveAssignmentDropsTheOldObjectOnlyAfterHoldingTheNewOne) {
    engine::RefPtr<engine::Node> holder;
    engine::Node* seen = nullptr;
    Watcher* old = engine::createAutoreleased<Watcher>();
    old->holder = &holder;
    old->seen = &seen;
    holder = old;
    harness.step(1);  // the holder is the only one left

    engine::RefPtr<engine::Node> replacement = engine::Node::create();
    engine::Node* expected = replacement.get();
    // Releasing the old node runs its destructor in the middle of this assignment. It sees the
    // replacement only if the holder was switched first; releasing before switching would expose
    // the pointer to the dying node.
    holder = std::move(replacement);
    EXPECT_EQ(seen, expected);
}

}  // namespace
