/*
 * Checks who hears an event or a touch, in what order, and what happens when listeners or nodes
 * change while one is being delivered. Listeners append their names to a shared list, and each
 * test compares that list with the expected order. Custom events go straight to the dispatcher,
 * while touches mostly come in through the harness as the outside world's would. The fixture runs
 * a scene first, because listeners tied to a node are heard only while that node is running and
 * visible. A derived fixture adds an observer that notes the touches coming from outside.
 */
#include "engine/base/EventDispatcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

using engine::EventCustom;
using engine::EventListenerTouchOneByOne;
using engine::Touch;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EventDispatcherTest : public ::testing::Test {
protected:
    // The harness is a member and so is ready before this body runs, which lets the scene go to a
    // director already set up.
    EventDispatcherTest() {
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
    }

    engine::EventDispatcher& dispatcher() {
        return engine::Director::getInstance().getEventDispatcher();
    }

    // A custom listener that notes `name` each time it is called.
    engine::EventListenerCustom* listen(const std::string& event, const std::string& name,
                                        int priority) {
        auto* listener = engine::EventListenerCustom::create(
            event, [this, name](EventCustom*) { calls.push_back(name); });
        // The listener returned is only borrowed; a test that removes it and wants it back has to
        // hold a reference of its own.
        dispatcher().addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }

    // A touch listener that notes every phase it sees under `name`.
    EventListenerTouchOneByOne* touchListener(const std::string& name, bool claims, bool swallows) {
        // The caller still has to register the listener, with a priority or with a node. The value
        // of `claims` is the answer to the first phase and decides whether the later phases
        // arrive.
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        listener->onTouchBegan = [this, name, claims](Touch*) {
            calls.push_back(name + " began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*) { calls.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*) { calls.push_back(name + " ended"); };
        return listener;
    }

    engine::Layer* addLayer(engine::Node* parent, int zOrder) {
        engine::Layer* layer = engine::Layer::create();
        parent->addChild(layer, zOrder);
        return layer;
    }

    // Declared before the harness and so destroyed after it, since listeners write here through
    // the fixture.
    std::vector<std::string> calls;
    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
};

TEST_F(EventDispatcherTest, FixedPrioritiesRunAscendingAndEqualOnesInTheOrderAdded) {
    listen("event", "3", 3);
    listen("event", "1 first", 1);
    listen("event", "-2", -2);
    listen("event", "1 second", 1);
    listen("other", "other event", 0);
    // A listener added this way has priority 1. It therefore comes after the two that took 1
    // earlier and before the one with 3.
    dispatcher().addCustomEventListener("event",
                                        [this](EventCustom*) { calls.push_back("added"); });

    dispatcher().dispatchCustomEvent("event");
    EXPECT_THAT(calls, ElementsAre("-2", "1 first", "1 second", "added", "3"));
}

TEST_F(EventDispatcherTest, ListenersReadThePayloadOfTheSender) {
    struct MoneyChange {
        int amount;
    };
    int received = 0;
    dispatcher().addCustomEventListener("event_money_change", [&received](EventCustom* event) {
        EXPECT_EQ(event->getEventName(), "event_money_change");
        // The payload travels as an untyped pointer, so the listener must cast to exactly the type
        // the sender passed.
        received = static_cast<MoneyChange*>(event->getUserData())->amount;
    });
    MoneyChange change{-150};
    // The payload lives on the sender's stack. That works because the dispatch calls its listeners
    // before it returns, as the check right after it relies on.
    dispatcher().dispatchCustomEvent("event_money_change", &change);
    EXPECT_EQ(received, -150);
}

TEST_F(EventDispatcherTest, ListenerRemovedDuringADispatchIsNotCalledAfterwards) {
    engine::EventListenerCustom* second = nullptr;
    // Captured by reference because the second listener does not exist yet; it is filled in below,
    // before the first dispatch.
    dispatcher().addCustomEventListener("event", [this, &second](EventCustom*) {
        calls.push_back("first");
        dispatcher().removeEventListener(second);
    });
    second = listen("event", "second", 1);

    dispatcher().dispatchCustomEvent("event");
    dispatcher().dispatchCustomEvent("event");
    EXPECT_THAT(calls, ElementsAre("first", "first"));
}

TEST_F(EventDispatcherTest, RunningListenerThatRemovesItselfIsNotCalledAgainInANestedDispatch) {
    engine::EventListenerCustom* self = nullptr;
    self = dispatcher().addCustomEventListener("event", [this, &self](EventCustom*) {
        calls.push_back("self");
        dispatcher().removeEventListener(self);
        // The listener is still running when the nested dispatch starts. Were it called again, it
        // would dispatch again without end. The nested dispatch reaches the other listener once,
        // and the outer one then goes on and reaches it a second time.
        dispatcher().dispatchCustomEvent("event");
    });
    listen("event", "other", 1);

    dispatcher().dispatchCustomEvent("event");
    EXPECT_THAT(calls, ElementsAre("self", "other", "other"));
}

TEST_F(EventDispatcherTest, ListenersAddedDuringADispatchGetOnlyTheNextOne) {
    // This reference keeps the listener alive between its removal and its return to the
    // dispatcher.
    engine::RefPtr<engine::EventListenerCustom> readded = listen("event", "re-added", 2);
    bool added = false;
    dispatcher().addCustomEventListener("event", [this, &readded, &added](EventCustom*) {
        calls.push_back("adder");
        // Changes the listeners in the first dispatch only, so that the second shows the settled
        // order.
        if (!added) {
            added = true;
            listen("event", "new", 1);
            dispatcher().removeEventListener(readded.get());
            // Coming back counts as being new: although it was registered when this dispatch
            // began, the listener now waits for the next one.
            dispatcher().addEventListenerWithFixedPriority(readded.get(), 2);
        }
    });

    dispatcher().dispatchCustomEvent("event");
    EXPECT_THAT(calls, ElementsAre("adder"));
    calls.clear();
    dispatcher().dispatchCustomEvent("event");
    // The adder and the new listener share priority 1 and run in the order added; the re-added one
    // follows with 2.
    EXPECT_THAT(calls, ElementsAre("adder", "new", "re-added"));
}

TEST_F(EventDispatcherTest, RemovingByNameRemovesEveryListenerOfThatEventOnly) {
    listen("event_life_change", "life 1", 1);
    // A different priority from the first, so the removal has to go by name across priorities.
    listen("event_life_change", "life 2", 5);
    listen("event_money_change", "money", 1);
    dispatcher().removeCustomEventListeners("event_life_change");

    EXPECT_FALSE(dispatcher().hasListenersFor("event_life_change"));
    dispatcher().dispatchCustomEvent("event_life_change");
    dispatcher().dispatchCustomEvent("event_money_change");
    EXPECT_THAT(calls, ElementsAre("money"));
}

TEST_F(EventDispatcherTest, StateCapturedByACallbackLastsFromCallToCall) {
    std::vector<int> counts;
    // The count lives inside the stored callback. If each call worked on a fresh copy, the result
    // would be 1, 1.
    dispatcher().addCustomEventListener(
        "event", [&counts, count = 0](EventCustom*) mutable { counts.push_back(++count); });
    dispatcher().dispatchCustomEvent("event");
    dispatcher().dispatchCustomEvent("event");
    EXPECT_THAT(counts, ElementsAre(1, 2));
}

TEST_F(EventDispatcherTest, OnlyTheClaimingListenerFollowsTheTouch) {
    dispatcher().addEventListenerWithFixedPriority(touchListener("declines", false, false), 1);
    dispatcher().addEventListenerWithFixedPriority(touchListener("claims", true, false), 2);

    harness.touchDown({10, 10});
    harness.touchMove({20, 10});
    harness.touchUp({30, 10});
    // The one that declines is asked once and then left out; its refusal does not stop the next
    // listener from being asked.
    EXPECT_THAT(calls,
                ElementsAre("declines began", "claims began", "claims moved", "claims ended"));
}

TEST_F(EventDispatcherTest, SwallowingClaimHidesTheTouchFromTheRest) {
    dispatcher().addEventListenerWithFixedPriority(touchListener("modal", true, true), 1);
    dispatcher().addEventListenerWithFixedPriority(touchListener("below", true, false), 2);

    harness.tap({10, 10});
    // The lower listener does not even get the first phase, although it would have claimed the
    // touch.
    EXPECT_THAT(calls, ElementsAre("modal began", "modal ended"));
}

TEST_F(EventDispatcherTest, ClaimWithoutSwallowingLetsTwoListenersSeeADrag) {
    dispatcher().addEventListenerWithSceneGraphPriority(touchListener("options", true, false),
                                                        addLayer(scene, 1));
    // Registered second with a lower layer, so the map is asked after the options. Both claims
    // stand, and every phase reaches both before the next phase starts.
    dispatcher().addEventListenerWithSceneGraphPriority(touchListener("map", true, false),
                                                        addLayer(scene, 0));

    harness.touchDown({10, 10});
    harness.touchMove({10, 40});
    harness.touchUp({10, 40});
    EXPECT_THAT(calls, ElementsAre("options began", "map began", "options moved", "map moved",
                                   "options ended", "map ended"));
}

TEST_F(EventDispatcherTest, TouchesReachTheNodeDrawnOnTopFirst) {
    engine::Layer* back = addLayer(scene, 0);
    engine::Layer* front = addLayer(scene, 0);  // same z, added later: drawn above
    // A negative z draws a child before its parent, so the parent is asked first. The child still
    // comes ahead of the back layer, because the front layer's whole subtree is drawn later.
    engine::Layer* behindItsParent = addLayer(front, -1);
    engine::Layer* topmost = addLayer(scene, 5);
    dispatcher().addEventListenerWithSceneGraphPriority(touchListener("back", false, false), back);
    dispatcher().addEventListenerWithSceneGraphPriority(touchListener("front", false, false),
                                                        front);
    dispatcher().addEventListenerWithSceneGraphPriority(touchListener("behind front", false, false),
                                                        behindItsParent);
    dispatcher().addEventListenerWithSceneGraphPriority(touchListener("topmost", false, false),
                                                        topmost);
    // Negative fixed priorities run before the listeners tied to nodes, and positive ones after
    // them. No listener here claims the touch, so all six are asked.
    dispatcher().addEventListenerWithFixedPriority(touchListener("fixed -1", false, false), -1);
    dispatcher().addEventListenerWithFixedPriority(touchListener("fixed 1", false, false), 1);

    harness.tap({10, 10});
    EXPECT_THAT(calls, ElementsAre("fixed -1 began", "topmost began", "front began",
                                   "behind front began", "back began", "fixed 1 began"));
}

TEST_F(EventDispatcherTest, NodesNotRunningOrHiddenGetNoTouches) {
    // No parent holds this layer, so the test keeps it alive itself. It never enters the running
    // scene.
    engine::RefPtr<engine::Layer> detached = engine::Layer::create();
    engine::Layer* hidden = addLayer(scene, 0);
    hidden->setVisible(false);
    engine::Layer* hiddenParent = addLayer(scene, 0);
    hiddenParent->setVisible(false);
    engine::Layer* childOfHidden = addLayer(hiddenParent, 0);
    dispatcher().addEventListenerWithSceneGraphPriority(touchListener("detached", true, false),
                                                        detached.get());
    dispatcher().addEventListenerWithSceneGraphPriority(touchListener("hidden", true, false),
                                                        hidden);
    dispatcher().addEventListenerWithSceneGraphPriority(
        touchListener("child of hidden", true, false), childOfHidden);

    harness.tap({10, 10});
    EXPECT_THAT(calls, IsEmpty());

    // The child's own flag was visible all along; only its parent hid it. Showing the parent is
    // enough, without registering the listener again.
    hiddenParent->setVisible(true);
    harness.tap({10, 10});
    EXPECT_THAT(calls, ElementsAre("child of hidden began", "child of hidden ended"));
}

TEST_F(EventDispatcherTest, NodeThatLeavesTheSceneDuringADragHearsNoMore) {
    engine::Layer* layer = addLayer(scene, 0);
    dispatcher().addEventListenerWithSceneGraphPriority(touchListener("layer", true, false), layer);
    harness.touchDown({10, 10});
    // Passing false takes the layer out without cleaning it up. Even so, the move and the end of
    // the touch it had claimed are not delivered, because the node no longer runs.
    layer->removeFromParentAndCleanup(false);
    harness.touchMove({20, 10});
    harness.touchUp({20, 10});
    EXPECT_THAT(calls, ElementsAre("layer began"));
}

TEST_F(EventDispatcherTest, NodeRemovedFromInsideItsOwnTouchHandlerStaysValidUntilItReturns) {
    engine::Layer* layer = addLayer(scene, 0);
    layer->setName("popup");
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*) { return true; };
    listener->onTouchEnded = [this, layer](Touch*) {
        // This may drop the last lasting hold on the layer while its own handler runs. The name
        // read on the next line shows that it is kept until the handler returns.
        layer->removeFromParent();
        calls.push_back(layer->getName() + " closed");
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, layer);

    harness.tap({10, 10});
    harness.step(1);
    harness.tap({10, 10});
    EXPECT_THAT(calls, ElementsAre("popup closed"));
    // The listener went away together with its node, which is also why the second tap added
    // nothing.
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, TouchCarriesItsStartPreviousAndCurrentLocation) {
    std::vector<engine::Vec2> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*) { return true; };
    // Each move adds four values. The second move goes from (15, 20) to (25, 20), so its delta is
    // (10, 0), while the start stays at (10, 10). On the first move the previous location is the
    // start.
    listener->onTouchMoved = [&seen](Touch* touch) {
        seen.push_back(touch->getStartLocation());
        seen.push_back(touch->getPreviousLocation());
        seen.push_back(touch->getLocation());
        seen.push_back(touch->getDelta());
    };
    dispatcher().addEventListenerWithFixedPriority(listener, 1);

    harness.touchDown({10, 10});
    harness.touchMove({15, 20});
    harness.touchMove({25, 20});
    harness.touchUp({25, 20});
    EXPECT_THAT(seen, ElementsAre(engine::Vec2(10, 10), engine::Vec2(10, 10), engine::Vec2(15, 20),
                                  engine::Vec2(5, 10), engine::Vec2(10, 10), engine::Vec2(15, 20),
                                  engine::Vec2(25, 20), engine::Vec2(10, 0)));
}

}  // namespace

namespace {

using Phase = engine::EventDispatcher::TouchPhase;

// Keeps the observer's notes apart from what listeners write, so a test can show that a touch
// reached a listener and yet was not observed.
class TouchObserverTest : public EventDispatcherTest {
protected:
    void observe() {
        dispatcher().setTouchObserver([this](Phase phase, int id, engine::Vec2 at) {
            // The phase's number is the index here, so these names must stay in the order of the
            // enumeration.
            static const char* const kNames[] = {"began", "moved", "ended", "cancelled"};
            seen.push_back(std::string(kNames[static_cast<int>(phase)]) + " " + std::to_string(id) +
                           " " + std::to_string(static_cast<int>(at.x)) + "," +
                           std::to_string(static_cast<int>(at.y)));
        });
    }
    std::vector<std::string> seen;
};

TEST_F(TouchObserverTest, SeesTheOutsideTouchesButNotThoseAListenerDispatches) {
    auto* listener = touchListener("relay", true, false);
    // A listener that answers a touch with a touch of its own, as a key handler's tap does.
    listener->onTouchEnded = [this](Touch* touch) {
        // The relayed touch comes back to this same listener under id 7. Without this return it
        // would relay itself again and again.
        if (touch->getId() == 7) {
            return;
        }
        dispatcher().dispatchTouchBegan(7, {1, 1});
        dispatcher().dispatchTouchEnded(7, {1, 1});
        calls.push_back("relayed");
    };
    dispatcher().addEventListenerWithFixedPriority(listener, 1);
    observe();

    harness.touchDown({10, 10});
    harness.touchMove({20, 15});
    harness.touchUp({30, 20});
    harness.touchDown({40, 40}, 2);
    dispatcher().dispatchTouchCancelled(2);
    // A touch beginning under an id still down cancels that one inside the dispatch.
    harness.touchDown({50, 50}, 3);
    // Id 3 was never lifted, so its first touch gets cancelled. The observer notes two beginnings
    // and no cancellation, as that one arises inside the dispatcher.
    harness.touchDown({60, 60}, 3);

    EXPECT_THAT(seen,
                ElementsAre("began 0 10,10", "moved 0 20,15", "ended 0 30,20", "began 2 40,40",
                            "cancelled 2 40,40", "began 3 50,50", "began 3 60,60"));
    // Shows that the inner touches were really sent, so their absence from the observer's notes
    // means something.
    EXPECT_THAT(calls, testing::Contains("relayed"));

    dispatcher().setTouchObserver(nullptr);
    harness.tap({5, 5});
    // The count stays at the seven entries from before the observer was taken off.
    EXPECT_EQ(seen.size(), 7u);
}

TEST_F(TouchObserverTest, ADirectorResetForgetsTheObserver) {
    observe();
    engine::Director::getInstance().reset();
    // The reset leaves no scene to rely on, so a new one is run before tapping. The fixture's own
    // scene pointer is out of date from here on.
    engine::Director::getInstance().runWithScene(engine::Scene::create());
    harness.tap({5, 5});
    EXPECT_THAT(seen, IsEmpty());
}

}  // namespace
