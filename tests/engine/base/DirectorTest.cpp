/*
 * Steps the director through a headless harness and checks what a frame does: scheduled callbacks,
 * actions, posted tasks, scene changes, ticks and drawing. Tests run a scene, attach counters to
 * it, advance it by whole frames and compare the counters with the director's own totals. Pausing
 * and stopping are kept apart: paused frames still count and draw, whereas a stopped loop does
 * nothing at all. Callbacks and scenes write into locals or fixture members by reference, so those
 * must live as long as anything that can still run.
 */
#include "engine/base/Director.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/CountingAction.h"

#include <string>
#include <thread>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/EventListener.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

using ::testing::ElementsAre;

constexpr float kFrame = engine::testing::Harness::kFrame;

using engine::testing::CountingAction;

// A scene that writes its enter and exit into a shared journal.
class JournalScene : public engine::Scene {
public:
    // The name and journal are set after construction, so they must be in place before the scene
    // is run. The journal is borrowed and is used without a null check.
    static JournalScene* create(const std::string& name, std::vector<std::string>* journal) {
        JournalScene* scene = engine::createAutoreleased<JournalScene>();
        scene->name_ = name;
        scene->journal_ = journal;
        return scene;
    }
    void onEnter() override {
        engine::Scene::onEnter();
        journal_->push_back("enter " + name_);
    }
    // Writes its entry before the base class leaves, the mirror image of entering, where the base
    // class goes first.
    void onExit() override {
        journal_->push_back("exit " + name_);
        engine::Scene::onExit();
    }

private:
    std::string name_;
    std::vector<std::string>* journal_ = nullptr;
};

class DirectorTest : public ::testing::Test {
protected:
    engine::Director& director() { return engine::Director::getInstance(); }

    // The returned pointer is not owned by the test; it is good for as long as the director keeps
    // the scene.
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        director().runWithScene(scene);
        return scene;
    }

    std::vector<std::string> journal;  // outlives the scenes the harness ends
    // Members are destroyed in reverse order, so being declared last makes the harness go first.
    // Swapping the two would let a closing scene write its exit into a destroyed journal.
    engine::testing::Harness harness;
};

TEST_F(DirectorTest, PauseFreezesCallbacksAndActionsWhileTouchesEventsTasksAndDrawingGoOn) {
    engine::Scene* scene = runScene();
    engine::LayerColor* layer = engine::LayerColor::create({0, 0, 0, 128});
    scene->addChild(layer);
    int ticks = 0;
    layer->schedule([&ticks](float) { ++ticks; }, 0, "tick");
    auto* action = static_cast<CountingAction*>(layer->runAction(CountingAction::create()));
    int events = 0;
    director().getEventDispatcher().addCustomEventListener(
        "ping", [&events](engine::EventCustom*) { ++events; });
    int touches = 0;
    auto* touch = engine::EventListenerTouchOneByOne::create();
    // Counts the touch and claims it in one expression, as the incremented count is above zero.
    touch->onTouchBegan = [&touches](engine::Touch*) { return ++touches > 0; };
    director().getEventDispatcher().addEventListenerWithFixedPriority(touch, 1);
    harness.step(2);
    ASSERT_EQ(ticks, 2);
    ASSERT_EQ(action->steps, 2);

    director().pause();
    int tasks = 0;
    director().getMainThreadQueue().post([&tasks] { ++tasks; });
    unsigned frames = director().getTotalFrames();
    // The task posted above runs in the first of these ten frames, and all ten add to the frame
    // total although no callback or action moves.
    harness.step(10);
    director().getEventDispatcher().dispatchCustomEvent("ping");
    harness.tap({10, 10});
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(action->steps, 2);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(tasks, 1);
    EXPECT_EQ(director().getTotalFrames(), frames + 10);
    EXPECT_EQ(harness.backend().getHeadlessRenderer().quadCount(), 1u);

    director().resume();
    // The counters go from 2 to 3, not to 13: paused frames are not made up for later.
    harness.step(1);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(action->steps, 3);
}

TEST_F(DirectorTest, StoppedFrameLoopRunsNothingAndItsFirstFrameBackHasDeltaZero) {
    engine::Scene* scene = runScene();
    std::vector<float> deltas;
    scene->schedule([&deltas](float dt) { deltas.push_back(dt); }, 0, "frame");
    harness.step(2);
    double elapsed = director().getElapsedTime();
    unsigned frames = director().getTotalFrames();

    director().stopAnimation();
    int tasks = 0;
    director().getMainThreadQueue().post([&tasks] { ++tasks; });
    // With the loop stopped even the posted task waits; it runs once the loop is back.
    harness.step(5);
    EXPECT_EQ(director().getTotalFrames(), frames);
    EXPECT_EQ(tasks, 0);
    EXPECT_EQ(deltas.size(), 2u);

    director().startAnimation();
    harness.step(2);
    EXPECT_EQ(director().getTotalFrames(), frames + 2);
    EXPECT_EQ(tasks, 1);
    // Two frames before the stop and two after it. The zero keeps the time spent stopped out of
    // the game, which is why the elapsed time below grows by one frame length for two frames.
    EXPECT_THAT(deltas, ElementsAre(kFrame, kFrame, 0.0f, kFrame));
    EXPECT_NEAR(director().getElapsedTime(), elapsed + kFrame, 1e-9);
}

TEST_F(DirectorTest, ReplacedSceneLeavesAndTheNewOneEntersAtTheNextFrame) {
    // The reference keeps the first scene alive after the director lets go of it, so that it can
    // still be asked whether it is running.
    engine::RefPtr<JournalScene> first = JournalScene::create("first", &journal);
    director().runWithScene(first.get());
    int firstTicks = 0;
    first->schedule([&firstTicks](float) { ++firstTicks; }, 0, "tick");
    harness.step(1);

    JournalScene* second = JournalScene::create("second", &journal);
    director().replaceScene(second);
    EXPECT_EQ(director().getRunningScene(), first.get());
    EXPECT_THAT(journal, ElementsAre("enter first"));

    harness.step(1);
    EXPECT_EQ(director().getRunningScene(), second);
    EXPECT_THAT(journal, ElementsAre("enter first", "exit first", "enter second"));
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    harness.step(3);
    // One tick comes from the first step and one from the step that switched scenes, so the old
    // scene's callbacks still run in that frame before it leaves. The three later steps add none.
    EXPECT_EQ(firstTicks, 2);  // cleaned up when it left
}

TEST_F(DirectorTest, SceneReplacedFromItsOwnCallbackStaysValidUntilTheCallReturns) {
    engine::Scene* first = runScene();
    std::string seenName;
    first->setName("first");
    first->scheduleOnce(
        [this, first, &seenName](float) {
            // The running callback belongs to the scene being replaced. If the scene were freed
            // here, reading its name on the next line would touch dead memory.
            director().replaceScene(engine::Scene::create());
            seenName = first->getName();
        },
        0, "leave");
    harness.step(2);
    EXPECT_EQ(seenName, "first");
    // Only the address is compared, since the first scene may be gone by now.
    EXPECT_NE(director().getRunningScene(), first);
}

TEST_F(DirectorTest, TimeScaleSpeedsCallbacksUp) {
    engine::Scene* scene = runScene();
    int ticks = 0;
    scene->schedule([&ticks](float) { ++ticks; }, 1.0f, "second");
    director().getScheduler().setTimeScale(2.0f);
    // A frame is a sixtieth of a second, doubled by the scale: 29 frames make about 0.97 s, and
    // the thirtieth reaches the interval of 1 s. The elapsed time checked below is the scaled one,
    // as 30 frames unscaled would be 0.5 s.
    harness.step(29);
    EXPECT_EQ(ticks, 0);
    harness.step(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_NEAR(director().getElapsedTime(), 1.0, 1e-5);
}

TEST_F(DirectorTest, PostedTasksRunAtTheStartOfTheNextFrameOnTheMainThread) {
    engine::Scene* scene = runScene();
    std::vector<std::string> order;
    scene->schedule([&order](float) { order.push_back("callback"); }, 0, "frame");
    std::thread worker([this, &order] {
        director().getMainThreadQueue().post([this, &order] {
            order.push_back("task");
            // A task posted while tasks are running waits for the next frame, so a task that
            // reposts itself cannot hold up the current one.
            director().getMainThreadQueue().post(
                [&order] { order.push_back("task posted by task"); });
        });
    });
    // Joining first makes sure the post has happened and that no other thread is left when the
    // order is read.
    worker.join();
    EXPECT_TRUE(order.empty());

    harness.step(1);
    EXPECT_THAT(order, ElementsAre("task", "callback"));
    harness.step(1);
    EXPECT_THAT(order, ElementsAre("task", "callback", "task posted by task", "callback"));
}

TEST_F(DirectorTest, WindowPointsMapOntoDesignPointsWithTheOriginAtTheBottomLeft) {
    // The harness shows the 1024 x 768 design area on a 2048 x 1536 window.
    EXPECT_EQ(director().convertFramePointToDesign({0, 0}), engine::Vec2(0, 768));
    EXPECT_EQ(director().convertFramePointToDesign({2048, 1536}), engine::Vec2(1024, 0));
    // The window has twice the design's pixels and counts y downwards: x is 512 / 2 = 256 and y is
    // 768 - 384 / 2 = 576.
    EXPECT_EQ(director().convertFramePointToDesign({512, 384}), engine::Vec2(256, 576));
}

}  // namespace

namespace {

TEST_F(DirectorTest, ABackendThatDrawsNoFramesGetsNothingWhileTheSceneUpdatesAsEver) {
    engine::Scene* scene = runScene();
    engine::LayerColor* layer = engine::LayerColor::create({0, 0, 0, 128});
    scene->addChild(layer);
    int ticks = 0;
    layer->schedule([&ticks](float) { ++ticks; }, 0, "tick");
    auto* action = static_cast<CountingAction*>(layer->runAction(CountingAction::create()));
    engine::HeadlessRenderer& renderer = harness.backend().getHeadlessRenderer();
    harness.step(1);
    ASSERT_EQ(renderer.quadCount(), 1u);

    harness.backend().setDrawing(false);
    harness.step(1);
    layer->setVisible(false);
    harness.step(2);
    // One drawn frame and three undrawn ones each ticked once.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(action->steps, 4);
    // Still the last frame drawn: the hidden layer was never visited.
    EXPECT_EQ(renderer.quadCount(), 1u);
    // The scene and its layer, both from the one frame that was drawn.
    EXPECT_EQ(renderer.getDrawCounts().nodesVisited, 2u);

    harness.backend().setDrawing(true);
    harness.step(1);
    EXPECT_EQ(renderer.quadCount(), 0u);
}

}  // namespace

namespace {

// Notes every tick it is shown, with what a scheduled callback had seen by then.
class TickJournal : public engine::TickObserver {
public:
    // Keeps a reference, not a copy, so that each entry shows the count at that moment. The
    // counter must outlive the journal.
    explicit TickJournal(const int& calls) : calls_(calls) {}
    void beforeTick(unsigned long tick) override {
        entries.push_back("before " + std::to_string(tick) + " calls " + std::to_string(calls_));
    }
    void afterTick(unsigned long tick) override {
        entries.push_back("after " + std::to_string(tick) + " calls " + std::to_string(calls_));
    }
    std::vector<std::string> entries;

private:
    const int& calls_;
};

TEST_F(DirectorTest, ASpedUpFrameRunsItsTicksOfTheSameLengthAndDrawsOnce) {
    engine::Scene* scene = runScene();
    std::vector<float> deltas;
    scene->schedule([&deltas](float dt) { deltas.push_back(dt); }, 0, "frame");
    auto* action = static_cast<CountingAction*>(scene->runAction(CountingAction::create()));
    engine::HeadlessRenderer& renderer = harness.backend().getHeadlessRenderer();
    const std::size_t framesBefore = renderer.framesBegun();
    const unsigned long ticksBefore = director().getTotalTicks();

    director().setTicksPerFrame(3);
    harness.step(2);
    // Two frames of three ticks give six full-length deltas, not two deltas of triple length;
    // drawing still happens once a frame.
    EXPECT_EQ(deltas, std::vector<float>(6, kFrame));
    EXPECT_EQ(action->steps, 6);
    EXPECT_EQ(renderer.framesBegun(), framesBefore + 2);
    EXPECT_EQ(director().getTotalTicks(), ticksBefore + 6);
    EXPECT_NEAR(director().getElapsedTime(), 6 * kFrame, 1e-6);

    // Paused ticks still count; the first frame back from a stop has one tick of zero.
    director().pause();
    harness.step(1);
    director().resume();
    // The paused frame adds its three ticks to the earlier six, while the callbacks stay at six.
    EXPECT_EQ(director().getTotalTicks(), ticksBefore + 9);
    EXPECT_EQ(deltas.size(), 6u);
    // Stopping and starting with no frame in between is enough to make the next delta zero, and
    // only for the first of that frame's three ticks.
    director().stopAnimation();
    director().startAnimation();
    deltas.clear();
    harness.step(1);
    EXPECT_THAT(deltas, ElementsAre(0.0f, kFrame, kFrame));

    // Zero ticks would leave a frame with nothing to run, so the value is raised to one.
    director().setTicksPerFrame(0);
    EXPECT_EQ(director().getTicksPerFrame(), 1);
}

TEST_F(DirectorTest, ATickObserverSeesEveryTickAroundItsCallbacks) {
    engine::Scene* scene = runScene();
    int calls = 0;
    scene->schedule([&calls](float) { ++calls; }, 0, "frame");
    harness.step(1);
    // Ticks are numbered from zero, so the total so far is also the number of the next tick.
    const unsigned long first = director().getTotalTicks();
    TickJournal ticks(calls);
    director().setTickObserver(&ticks);
    director().setTicksPerFrame(2);
    harness.step(1);
    // The observer is a local handed over by address, so it is taken off before the test ends. The
    // step after it runs two unobserved ticks: 1 + 2 + 2 = 5 calls.
    director().setTickObserver(nullptr);
    harness.step(1);
    const std::string t0 = std::to_string(first);
    const std::string t1 = std::to_string(first + 1);
    EXPECT_THAT(ticks.entries,
                ElementsAre("before " + t0 + " calls 1", "after " + t0 + " calls 2",
                            "before " + t1 + " calls 2", "after " + t1 + " calls 3"));
    EXPECT_EQ(calls, 5);
}

}  // namespace
