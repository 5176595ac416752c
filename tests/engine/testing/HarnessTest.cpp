/*
 * Checks the harness through the engine singletons rather than its internals. Each test builds a
 * harness on the stack, drives it, and then reads the director, the touch listener, the captured
 * log or the recorded service calls. The singletons outlive a harness, so the last test builds two
 * in turn to show that nothing set under the first is seen under the second.
 */
#include "engine/testing/Harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/services/AlertBox.h"
#include "engine/services/UrlOpener.h"

namespace {

using ::testing::ElementsAre;

TEST(HarnessTest, AdvanceRunsWholeSixtiethsOfASecond) {
    struct Case {
        double seconds;
        unsigned frames;
    };
    // A part of a frame still runs one: 0.01 s is 0.6 of a sixtieth, and 1 frame is expected, so
    // cutting the product down to 0 would fail here.
    for (const Case& c : {Case{1.0, 60}, Case{0.2, 12}, Case{1.5, 90}, Case{0.01, 1}}) {
        // A harness for each case, because the total below is compared as an absolute count and
        // has to start at zero.
        engine::testing::Harness harness;
        harness.advance(c.seconds);
        EXPECT_EQ(engine::Director::getInstance().getTotalFrames(), c.frames) << c.seconds;
        // A sixtieth has no exact binary form, so the elapsed time is compared within a tolerance.
        EXPECT_NEAR(engine::Director::getInstance().getElapsedTime(), c.frames / 60.0, 1e-5);
    }
}

TEST(HarnessTest, TapTouchesDownAndUpAtThePointInDesignPoints) {
    engine::testing::Harness harness;
    std::vector<std::string> phases;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&phases](engine::Touch* touch) {
        phases.push_back("began " + std::to_string(touch->getLocation().x));
        // Returning true claims the touch, so that its later moves and its end reach this listener
        // too.
        return true;
    };
    listener->onTouchMoved = [&phases](engine::Touch*) { phases.push_back("moved"); };
    listener->onTouchEnded = [&phases](engine::Touch* touch) {
        phases.push_back("ended " + std::to_string(touch->getLocation().x));
    };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener,
                                                                                           1);
    // A tap gives a began and an ended at one point with no moved between them. The separate calls
    // after it share touch id 3, so they make up a single touch. Coordinates appear with six
    // decimals because std::to_string prints them so.
    harness.tap({512, 10});
    harness.touchDown({1, 1}, 3);
    harness.touchMove({2, 1}, 3);
    harness.touchUp({3, 1}, 3);
    EXPECT_THAT(phases, ElementsAre("began 512.000000", "ended 512.000000", "began 1.000000",
                                    "moved", "ended 3.000000"));
}

TEST(HarnessTest, CapturesTheEngineLog) {
    engine::testing::Harness harness;
    engine::log("texture %s missing (%d)", "home_1.png", 2);
    // The match is on the whole list, so a line left over from building the harness would fail it
    // as well.
    EXPECT_THAT(harness.logLines(), ElementsAre("texture home_1.png missing (2)"));
    EXPECT_TRUE(harness.logContains("home_1.png"));
    EXPECT_FALSE(harness.logContains("home_2.png"));

    harness.clearLog();
    EXPECT_TRUE(harness.logLines().empty());
}

TEST(HarnessTest, EachHarnessStartsFromAFreshDirectorAndDirectories) {
    // Kept outside the block so that the folder can be looked up after its harness is gone.
    std::string firstDir;
    {
        engine::testing::Harness harness;
        firstDir = harness.writableDir();
        engine::Director::getInstance().runWithScene(engine::Scene::create());
        engine::Director::getInstance().getScheduler().setTimeScale(3);
        engine::UrlOpener::getInstance().openURL("https://example.org/");
        engine::AlertBox::getInstance().showAlert("title", "message");
        harness.step(5);
        EXPECT_THAT(harness.urlOpener().openedUrls, ElementsAre("https://example.org/"));
        EXPECT_EQ(harness.alertBox().alerts.size(), 1u);
        // The folder has to exist here, or its absence after the block would prove nothing about
        // the destructor.
        EXPECT_TRUE(std::filesystem::is_directory(firstDir));
    }
    EXPECT_FALSE(std::filesystem::exists(firstDir));

    engine::testing::Harness harness;
    engine::Director& director = engine::Director::getInstance();
    EXPECT_EQ(director.getRunningScene(), nullptr);
    EXPECT_EQ(director.getTotalFrames(), 0u);
    EXPECT_FLOAT_EQ(director.getScheduler().getTimeScale(), 1);
    EXPECT_TRUE(harness.urlOpener().openedUrls.empty());
    EXPECT_TRUE(harness.alertBox().alerts.empty());
    // Compares addresses: the global accessor must give this harness's own opener, not one left
    // from the first.
    EXPECT_EQ(&engine::UrlOpener::getInstance(), &harness.urlOpener());
    EXPECT_NE(harness.writableDir(), firstDir);
    // Callers can append a file name directly to the path.
    EXPECT_EQ(harness.writableDir().back(), '/');
}

}  // namespace
