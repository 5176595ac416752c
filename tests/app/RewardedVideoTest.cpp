/*
 * Follows a rewarded video from request to result: VideoUtil asks, DesktopHost either shows an
 * overlay or answers without one, and the outcome returns to a delegate. WaitingScreen records the
 * outcome along with its thread and frame, so the tests can check when and where it arrived. The
 * fixture resets the shared bridge and VideoUtil around each test and starts a scene, among whose
 * children the overlay is looked up. The tests move time on through the harness.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "app/JniTestHelper.h"
#include "engine/base/Director.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "host/HostBridge.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/RewardedVideoOverlay.h"
#include "util/VideoUtil.h"

namespace {

// A screen that asked for a video, hearing how it ended.
struct WaitingScreen : VideoUtilDelegate {
    void videoFinished(bool watched) override {
        outcomes.push_back(watched);
        threads.push_back(std::this_thread::get_id());
        runningFrame.push_back(engine::Director::getInstance().getTotalFrames());
    }
    std::vector<bool> outcomes;
    std::vector<std::thread::id> threads;
    std::vector<unsigned> runningFrame;
};

// The whole way of a rewarded video on the desktop: the game asks through VideoUtil, the
// desktop host plays it, and the result comes back through the native callback.
class RewardedVideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The bridge and VideoUtil are singletons, so whatever an earlier test left in them goes
        // before the native callbacks are registered.
        host::HostBridge::getInstance().clear();
        VideoUtil::destoryInstance();
        JniTestHelper::registerNatives();
        engine::Director::getInstance().runWithScene(engine::Scene::create());
    }
    void TearDown() override {
        // VideoUtil was given the address of screen_, a member of this fixture, so it is taken
        // down while the screen still exists.
        VideoUtil::destoryInstance();
        host::HostBridge::getInstance().clear();
    }

    void startVideo() {
        // The delegate is set first, so that a receiver is in place before any result can arrive.
        VideoUtil::getInstance()->setDelegate(&screen_);
        VideoUtil::showVungleVideo();
    }

    static host::RewardedVideoOverlay* video() {
        for (const auto& child : engine::Director::getInstance().getRunningScene()->getChildren()) {
            if (auto* found = dynamic_cast<host::RewardedVideoOverlay*>(child.get())) {
                return found;
            }
        }
        return nullptr;
    }

    engine::testing::Harness harness_;
    WaitingScreen screen_;
};

TEST_F(RewardedVideoTest, AVideoWatchedToItsEndIsReportedOnTheMainThread) {
    host::DesktopHost desktop;
    desktop.registerMethods();
    startVideo();
    // The two steps land 0.1 seconds before and 0.1 seconds after the end of the video, which pins
    // the report to that moment.
    harness_.advance(host::RewardedVideoOverlay::kVideoSeconds - 0.1);
    EXPECT_TRUE(screen_.outcomes.empty());
    harness_.advance(0.2);
    EXPECT_EQ(screen_.outcomes, std::vector<bool>{true});
    EXPECT_EQ(screen_.threads, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_TRUE(harness_.logContains("VungleAd delegate->videoFinished(true)"));
}

TEST_F(RewardedVideoTest, ASkippedVideoIsReportedInTheNextFrame) {
    host::DesktopHost desktop;
    desktop.registerMethods();
    startVideo();
    harness_.advance(1);
    ASSERT_NE(video(), nullptr);
    engine::MenuItemSprite* skip = video()->getSkipButton();
    const engine::Size& size = skip->getContentSize();
    // Read before the tap; the callback must see this same number, so the counter may not move on
    // before the delivery.
    unsigned frame = engine::Director::getInstance().getTotalFrames();
    harness_.tap(skip->convertToWorldSpace({size.width / 2, size.height / 2}));
    EXPECT_TRUE(screen_.outcomes.empty());
    harness_.step(1);
    EXPECT_EQ(screen_.outcomes, std::vector<bool>{false});
    EXPECT_EQ(screen_.threads, std::vector<std::thread::id>{std::this_thread::get_id()});
    // Delivered at the start of the frame after the tap.
    EXPECT_EQ(screen_.runningFrame, std::vector<unsigned>{frame});
}

TEST_F(RewardedVideoTest, TheCommandLinesAnswerComesWithoutAnOverlay) {
    struct Case {
        host::DesktopHost::VideoEnding ending;
        bool watched;
    };
    for (const Case& c : {Case{host::DesktopHost::VideoEnding::Watched, true},
                          Case{host::DesktopHost::VideoEnding::Skipped, false}}) {
        // Both rounds share screen_, so the first answer must go before the second is compared.
        screen_.outcomes.clear();
        host::DesktopHost desktop({{}, {}, c.ending});
        desktop.registerMethods();
        startVideo();
        EXPECT_EQ(video(), nullptr);
        harness_.step(1);
        EXPECT_EQ(screen_.outcomes, std::vector<bool>{c.watched});
    }
}

}  // namespace
