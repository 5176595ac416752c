/*
 * Checks how listeners registered through a group receive events sent as typed values or by name,
 * where they run among other priorities, and when they are removed. Handlers append to a vector,
 * and the tests compare its content and order after sending. The events go through the Director's
 * dispatcher, which is also where listeners outside a group are added.
 */
#include "engine/base/EventListenerGroup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/testing/Harness.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Scored {
    static constexpr const char* kName = "test_scored";
    int points = 0;
};

struct Rang {
    static constexpr const char* kName = "test_rang";
};

class Counter {
public:
    void scored(const Scored& event) { calls.push_back("scored " + std::to_string(event.points)); }
    void rang(const Rang&) { calls.push_back("rang"); }
    std::vector<std::string> calls;
};

class EventListenerGroupTest : public ::testing::Test {
protected:
    engine::EventDispatcher& dispatcher() {
        return engine::Director::getInstance().getEventDispatcher();
    }

    engine::testing::Harness harness;
};

TEST_F(EventListenerGroupTest, ATypedEventReachesItsHandlerWithItsPayload) {
    Counter counter;
    engine::EventListenerGroup listeners;
    // The event type is spelled out here; the next line leaves it to be deduced from the handler's
    // parameter.
    listeners.on<Scored>(&counter, &Counter::scored);
    listeners.on(&counter, &Counter::rang);

    dispatcher().send(Scored{7});
    dispatcher().send(Rang{});
    // By name: an event that carries nothing needs no payload; one that carries a payload is
    // never handed a missing one.
    dispatcher().dispatchCustomEvent(Rang::kName);
    // Scored carries points and a dispatch by name supplies none, so the handler is skipped. That
    // leaves one scored entry from send, but two rang entries: one from send and one by name.
    dispatcher().dispatchCustomEvent(Scored::kName);

    EXPECT_THAT(counter.calls, ElementsAre("scored 7", "rang", "rang"));
}

// Typed listeners keep the custom-event priority: after priority 0, before priority 2.
TEST_F(EventListenerGroupTest, TypedListenersRunAtTheCustomEventPriority) {
    std::vector<std::string> calls;
    auto listenAt = [&](const char* name, int priority) {
        dispatcher().addEventListenerWithFixedPriority(
            engine::EventListenerCustom::create(
                Scored::kName, [&calls, name](engine::EventCustom*) { calls.push_back(name); }),
            priority);
    };
    // Registration runs late, group, early, the reverse of the expected calls, so registration
    // order alone cannot give the right result.
    listenAt("late", 2);
    engine::EventListenerGroup listeners;
    listeners.on<Scored>([&calls](const Scored&) { calls.push_back("group"); });
    listenAt("early", 0);

    dispatcher().send(Scored{1});
    EXPECT_THAT(calls, ElementsAre("early", "group", "late"));
}

TEST_F(EventListenerGroupTest, AGroupRemovesOnlyItsOwnListeners) {
    // The counters are declared before the groups that point at them, so they are destroyed after
    // them and no group keeps a handler on a dead object.
    Counter mine;
    Counter theirs;
    engine::EventListenerGroup myListeners;
    myListeners.on(&mine, &Counter::scored);
    {
        engine::EventListenerGroup theirListeners;
        theirListeners.on(&theirs, &Counter::scored);
        myListeners.removeAll();
        EXPECT_TRUE(myListeners.empty());
        dispatcher().send(Scored{3});
    }
    // Going out of scope removes a group's listeners too.
    dispatcher().send(Scored{4});

    EXPECT_THAT(mine.calls, IsEmpty());
    EXPECT_THAT(theirs.calls, ElementsAre("scored 3"));
    EXPECT_FALSE(dispatcher().hasListenersFor(Scored::kName));
}

}  // namespace
