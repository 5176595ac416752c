/*
 * Pins down the frames on which scheduled callbacks run, their order within a frame, and what
 * happens when they are paused, replaced or removed, even from inside a callback. Timing tests
 * drive a scheduler of their own by fixed steps and compare frame numbers. Order and ownership
 * tests use the Director's scheduler, which advances as the harness steps. A callback is found
 * again by its key together with its target, and null serves as a target too.
 */
#include "engine/base/Scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Scheduler;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr float kFrame = engine::testing::Harness::kFrame;

// Steps a scheduler of its own on whole 1/60 s frames and notes the frame of every call.
class SchedulerClock {
public:
    Scheduler scheduler;
    // Raised before each update, so a callback that runs in the very first update notes frame 1,
    // not 0.
    int frame = 0;
    std::vector<int> callFrames;
    std::vector<float> elapsed;

    // The callback holds a pointer to this clock, so the clock must stay in place for as long as
    // its scheduler can call it.
    engine::SchedulerCallback recorder() {
        return [this](float dt) {
            callFrames.push_back(frame);
            elapsed.push_back(dt);
        };
    }
    void runFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            scheduler.update(kFrame);
        }
    }
};

TEST(SchedulerTest, DelayedRepeatingCallbackLandsOnWholeFrames) {
    SchedulerClock clock;
    // The delay sets the first call and the interval the later ones: 4 s is frame 240, then 1.5 s
    // is 90 frames, giving 330 and 420. Rounding in the summed time must not push a call onto a
    // neighbouring frame.
    clock.scheduler.schedule(clock.recorder(), nullptr, 1.5f, Scheduler::kRepeatForever, 4.0f,
                             false, "spawn");
    clock.runFrames(420);
    EXPECT_THAT(clock.callFrames, ElementsAre(240, 330, 420));
}

TEST(SchedulerTest, CallbackGetsTheTimeSinceItsLastCall) {
    SchedulerClock clock;
    clock.scheduler.schedule(clock.recorder(), nullptr, 1.5f, Scheduler::kRepeatForever, 4.0f,
                             false, "spawn");
    clock.runFrames(330);
    // The 330 frames hold two calls, at 240 and 330. The first reports the whole wait of 4 s,
    // having no earlier call to measure from; the second reports the 90 frames between them.
    ASSERT_EQ(clock.elapsed.size(), 2u);
    EXPECT_NEAR(clock.elapsed[0], 4.0f, 1e-4);
    EXPECT_NEAR(clock.elapsed[1], 1.5f, 1e-4);
}

TEST(SchedulerTest, RepeatCountIntervalAndDelayDecideTheCalls) {
    struct Case {
        const char* name;
        // Zero means a call on every frame.
        float interval;
        // Counts the calls after the first one, so 2 gives three calls and 0 gives one.
        unsigned repeat;
        float delay;
        std::vector<int> frames;
    };
    // Without a delay the first call waits one interval: 0.05 s is 3 frames, hence 3, 6, 9. A
    // delay takes the place of that first wait, so 1 s followed by 0.5 s gives 60 and 90, not 90
    // and 120.
    const Case cases[] = {
        {"once, no delay: next frame", 0, 0, 0, {1}},
        {"once after a delay", 0, 0, 0.25f, {15}},
        {"every 0.05 s, three times", 0.05f, 2, 0, {3, 6, 9}},
        {"every 0.5 s after 1 s, twice", 0.5f, 1, 1.0f, {60, 90}},
        {"every frame, four times", 0, 3, 0, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SchedulerClock clock;
        clock.scheduler.schedule(clock.recorder(), nullptr, c.interval, c.repeat, c.delay, false,
                                 "key");
        clock.runFrames(200);
        EXPECT_THAT(clock.callFrames, ElementsAreArray(c.frames)) << c.name;
        // The 200 frames run well past the last expected call, so a callback that has used up its
        // repeats must also have given up its key.
        EXPECT_FALSE(clock.scheduler.isScheduled("key", nullptr)) << c.name;
    }
}

TEST(SchedulerTest, CallbackThatUnschedulesItselfIsNotCalledAgain) {
    SchedulerClock clock;
    int calls = 0;
    // This overload takes no repeat count or delay and keeps repeating. At 0.1 s, or 6 frames, the
    // calls fall on frames 6, 12 and 18; without the unschedule, 120 frames would leave room for
    // many more.
    clock.scheduler.schedule(
        [&](float) {
            if (++calls == 3) {
                clock.scheduler.unschedule("check", nullptr);
            }
        },
        nullptr, 0.1f, false, "check");
    clock.runFrames(120);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(clock.scheduler.isScheduled("check", nullptr));
}

TEST(SchedulerTest, CallbackThatReschedulesItsOwnKeyRunsOnTheNewInterval) {
    SchedulerClock clock;
    auto record = clock.recorder();
    // The first call, at frame 60, replaces the callback under its own key, and the new interval
    // counts from there: 30 frames on is 90, then 120. On the old interval the next call would
    // come at 120, with none at 90.
    clock.scheduler.schedule(
        [&](float dt) {
            record(dt);
            clock.scheduler.schedule(record, nullptr, 0.5f, false, "tick");
        },
        nullptr, 1.0f, false, "tick");
    clock.runFrames(120);
    EXPECT_THAT(clock.callFrames, ElementsAre(60, 90, 120));
}

// Under the address sanitizer this reads freed memory if the replaced callback went at once.
TEST(SchedulerTest, ACallbackThatReplacesItselfKeepsItsStateUntilItReturns) {
    SchedulerClock clock;
    std::vector<std::string> seen;
    const std::string name = "the first callback, with a name too long to be stored inline";
    clock.scheduler.schedule(
        [&clock, &seen, name](float) {
            clock.scheduler.schedule([&seen](float) { seen.push_back("the second"); }, nullptr, 0,
                                     false, "tick");
            // By now the key belongs to the second callback. The name is this lambda's own
            // captured copy, so reading it depends on the scheduler keeping the replaced callback
            // alive until it returns.
            seen.push_back(name);
        },
        nullptr, 0, false, "tick");
    clock.runFrames(2);
    EXPECT_THAT(seen, ElementsAre(name, "the second"));
}

TEST(SchedulerTest, StateCapturedByACallbackLastsFromCallToCall) {
    SchedulerClock clock;
    std::vector<int> counts;
    // The counter lives inside the mutable lambda. A scheduler that called a fresh copy each time
    // would push 1, 1, 1.
    clock.scheduler.schedule([&counts, count = 0](float) mutable { counts.push_back(++count); },
                             nullptr, 0, false, "count");
    clock.runFrames(3);
    EXPECT_THAT(counts, ElementsAre(1, 2, 3));
}

TEST(SchedulerTest, PausedTargetNeitherRunsNorCountsTime) {
    SchedulerClock clock;
    // The true argument starts the callback paused. The 60 paused frames would cover the interval
    // twice, but none of that time is credited: after the resume a full 30 frames must pass, so
    // the call lands on 60 + 30 = 90.
    clock.scheduler.schedule(clock.recorder(), nullptr, 0.5f, true, "tick");
    clock.runFrames(60);
    EXPECT_TRUE(clock.callFrames.empty());

    clock.scheduler.resumeTarget(nullptr);
    clock.runFrames(30);
    EXPECT_THAT(clock.callFrames, ElementsAre(90));
}

class SchedulerOrderTest : public ::testing::Test {
protected:
    Scheduler& scheduler() { return engine::Director::getInstance().getScheduler(); }
    engine::SchedulerCallback note(const std::string& name) {
        return [this, name](float) { calls.push_back(name); };
    }

    // Declared before the harness and therefore destroyed after it, since the callbacks write
    // here.
    std::vector<std::string> calls;
    engine::testing::Harness harness;
};

TEST_F(SchedulerOrderTest, UpdatesByPriorityThenTimersInTheOrderScheduled) {
    engine::RefPtr<engine::Node> a = engine::Node::create();
    engine::RefPtr<engine::Node> b = engine::Node::create();
    engine::RefPtr<engine::Node> c = engine::Node::create();
    // Timers keep the order of scheduling across targets, so the timer of a stays between the two
    // of b. A key needs to be unique only within its target: both nodes use "1".
    scheduler().schedule(note("b timer 1"), b.get(), 0, false, "1");
    scheduler().schedule(note("a timer"), a.get(), 0, false, "1");
    scheduler().scheduleUpdate(note("a update, priority 5"), a.get(), 5, false);
    scheduler().schedule(note("b timer 2"), b.get(), 0, false, "2");
    // The lower priority runs first although it was scheduled later. The two updates at priority 5
    // keep their scheduling order, a before c.
    scheduler().scheduleUpdate(note("b update, priority -1"), b.get(), -1, false);
    scheduler().scheduleUpdate(note("c update, priority 5"), c.get(), 5, false);

    harness.step(2);
    const std::vector<std::string> frame = {"b update, priority -1",
                                            "a update, priority 5",
                                            "c update, priority 5",
                                            "b timer 1",
                                            "a timer",
                                            "b timer 2"};
    std::vector<std::string> twoFrames = frame;
    twoFrames.insert(twoFrames.end(), frame.begin(), frame.end());
    EXPECT_EQ(calls, twoFrames);
}

TEST_F(SchedulerOrderTest, CallbacksScheduledDuringAFrameFirstRunInTheNextOne) {
    engine::RefPtr<engine::Node> node = engine::Node::create();
    scheduler().schedule(
        [this, &node](float) {
            calls.push_back("first");
            // Interval, repeat and delay are all 0 for this callback, so it runs once, and nothing
            // is scheduled a second time.
            if (calls.size() == 1) {
                // "later" is already listed after this one: replacing it must not run it now.
                scheduler().schedule(note("later, replaced"), node.get(), 0, false, "later");
                scheduler().schedule(note("new"), node.get(), 0, false, "new");
                scheduler().scheduleUpdate(note("update"), node.get(), 0, false);
            }
        },
        node.get(), 0, 0, 0, false, "first");
    scheduler().schedule(note("later"), node.get(), 0, false, "later");

    harness.step(1);
    EXPECT_THAT(calls, ElementsAre("first"));
    calls.clear();
    harness.step(1);
    // The replacement precedes "new" because it was scheduled first, while the update goes ahead
    // of both timers even though it was scheduled last.
    EXPECT_THAT(calls, ElementsAre("update", "later, replaced", "new"));
}

// What a removed callback holds goes with it: at once outside a frame, by the frame's end inside
// one (the running callback may be the one removed).
TEST_F(SchedulerOrderTest, ARemovedCallbackLetsGoOfWhatItHolds) {
    engine::RefPtr<engine::Node> node = engine::Node::create();
    engine::RefPtr<engine::Node> held = engine::Node::create();
    // Creation leaves a reference with the pool. Draining it now makes the baseline count just the
    // RefPtr; otherwise the later harness step would lower the count by itself and spoil the
    // comparison.
    engine::AutoreleasePool::getInstance().drain();
    const unsigned alone = held->getReferenceCount();
    scheduler().schedule([keep = held](float) {}, node.get(), 0, false, "holds");
    ASSERT_GT(held->getReferenceCount(), alone);
    scheduler().unschedule("holds", node.get());
    EXPECT_EQ(held->getReferenceCount(), alone);

    // This callback removes itself while running, so its captured reference has to last until it
    // returns and be gone once the step ends. The target is captured as a raw pointer and adds no
    // reference.
    scheduler().schedule([this, keep = held,
                          target = node.get()](float) { scheduler().unschedule("holds", target); },
                         node.get(), 0, false, "holds");
    // This one is removed by running out of repeats rather than by an unschedule, and must release
    // its capture just the same.
    scheduler().schedule([keep = held](float) {}, node.get(), 0, 0, 0, false, "once");
    harness.step(1);
    EXPECT_EQ(held->getReferenceCount(), alone);
    EXPECT_FALSE(scheduler().isScheduled("holds", node.get()));
    EXPECT_FALSE(scheduler().isScheduled("once", node.get()));
}

}  // namespace
