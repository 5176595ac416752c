/*
 * Plays through a small offer screen that pays a reward for a watched video. A button starts the
 * session with its reward, the host is asked for the video, and its result comes back through the
 * bridge and VideoUtil to videoFinished, which collects the reward from the session. While a video
 * is pending the screen ignores its other buttons. Most tests replace the host with a counter and
 * report results by hand; the last one uses the desktop host and its overlay. VideoUtil and the
 * bridge are shared, so they are reset around each test.
 */
#include "util/RewardedVideoSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/JniTestHelper.h"
#include "battle/TolvaSoundUtil.h"
#include "engine/base/Director.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "host/HostBridge.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/RewardedVideoOverlay.h"
#include "util/Config.h"
#include "util/VideoUtil.h"

namespace {

enum class Reward { FreeRevive, Gems };

// A revive offer in small: two video buttons with their own rewards, a close button and a
// button that pays with gems. What it does lands in a list the test owns, which outlives it.
class OfferScreen : public engine::Layer, public VideoUtilDelegate {
public:
    // The list is kept by reference and must outlive the screen. The returned screen is
    // autoreleased, so a caller that does not add it to a parent has to hold it.
    static OfferScreen* create(std::vector<std::string>& calls) {
        auto* screen = new OfferScreen(calls);
        screen->init();
        screen->autorelease();
        return screen;
    }

    void toVideo(Reward reward) {
        // Without this check a second button would start another video and could replace the
        // reward the first one promised.
        if (video_.isPending()) {
            return;
        }
        TolvaSoundUtil::playSound(4);
        video_.start(reward);
    }
    void toClose() {
        if (!video_.isPending()) {
            calls_.push_back("closed");
        }
    }
    void toPayWithGems() {
        if (!video_.isPending()) {
            calls_.push_back("paid with gems");
        }
    }
    bool isVideoPending() const { return video_.isPending(); }

    void videoFinished(bool watched) override {
        // finish is asked before watched is looked at, so an unwatched video also ends the wait.
        // An empty result means nothing was pending, and a late or repeated report then pays
        // nothing.
        std::optional<Reward> reward = video_.finish();
        if (!reward) {
            return;
        }
        if (!watched) {
            calls_.push_back("not watched");
        } else {
            calls_.push_back(*reward == Reward::FreeRevive ? "free revive" : "gems");
        }
    }

    void onExit() override {
        // A screen that leaves gives up its video, so a result that arrives later finds no one to
        // pay.
        video_.withdraw();
        Layer::onExit();
    }

private:
    explicit OfferScreen(std::vector<std::string>& calls) : calls_(calls) {}

    std::vector<std::string>& calls_;
    // The session gets the screen itself as the delegate to be told of the result.
    RewardedVideoSession<Reward> video_{*this};
};

class RewardedVideoSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing comes before registerNatives, so it cannot take away the native method that
        // report calls.
        host::HostBridge::getInstance().clear();
        VideoUtil::destoryInstance();
        JniTestHelper::registerNatives();
        engine::Director::getInstance().runWithScene(scene_);
        showFreshScreen();
    }
    void TearDown() override {
        VideoUtil::destoryInstance();
        host::HostBridge::getInstance().clear();
    }

    // A host that only counts the videos it is asked for; the test reports their ends.
    void offerVideos() {
        // The handler captures the fixture; TearDown clears the bridge before the fixture goes
        // away.
        host::HostBridge::getInstance().registerMethod("AppActivity", "playVungle", "()V",
                                                       [this](const host::HostArgs&) {
                                                           ++videosAsked_;
                                                           return std::string();
                                                       });
    }

    void showFreshScreen() {
        screen_ = OfferScreen::create(calls_);
        scene_->addChild(screen_);
    }

    int clicks() {
        int count = 0;
        for (const auto& effect : harness_.audio().playedEffects) {
            count += effect.path == SOUND_FILE_ONCLICK ? 1 : 0;
        }
        return count;
    }

    // Plays the host's part: "1" means watched to the end and "0" not watched. Being static, it
    // can be called from the case lambdas, which capture nothing.
    static void report(const char* result) {
        host::HostBridge::getInstance().callNative(JniTestHelper::kClassName,
                                                   JniTestHelper::kVideoResult, result);
    }

    // Declared before scene_, whose initializer already creates a scene, so the harness is
    // constructed first.
    engine::testing::Harness harness_;
    engine::Scene* scene_ = engine::Scene::create();
    std::vector<std::string> calls_;
    OfferScreen* screen_ = nullptr;  // a child of the scene
    int videosAsked_ = 0;
};

TEST_F(RewardedVideoSessionTest, WhileAVideoRunsTheOfferPaysOnlyTheVideoItStarted) {
    struct Case {
        const char* name;
        // May take the screen away, leaving it null.
        std::function<void(OfferScreen*& screen, engine::testing::Harness& harness)> play;
        std::vector<std::string> calls;
    };
    // Each case starts on a fresh screen. In the third, FreeRevive is pending when the Gems button
    // is pressed, so the one report pays "free revive". In the fourth, the first report uses up
    // the reward and the second adds nothing.
    const Case cases[] = {
        {"close during the video",
         [](OfferScreen*& screen, engine::testing::Harness&) {
             screen->toVideo(Reward::FreeRevive);
             screen->toClose();
         },
         {}},
        {"revive with gems during the video",
         [](OfferScreen*& screen, engine::testing::Harness&) {
             screen->toVideo(Reward::FreeRevive);
             screen->toPayWithGems();
         },
         {}},
        {"the other video button during the video",
         [](OfferScreen*& screen, engine::testing::Harness&) {
             screen->toVideo(Reward::FreeRevive);
             screen->toVideo(Reward::Gems);
             report("1");
         },
         {"free revive"}},
        {"a duplicate report",
         [](OfferScreen*& screen, engine::testing::Harness&) {
             screen->toVideo(Reward::Gems);
             report("1");
             report("1");
         },
         {"gems"}},
        {"a report with nothing pending",
         [](OfferScreen*& screen, engine::testing::Harness&) {
             // Registered, but by nothing that started a video.
             VideoUtil::getInstance()->setDelegate(screen);
             report("1");
         },
         {}},
        {"the screen leaving during the video",
         [](OfferScreen*& screen, engine::testing::Harness& harness) {
             screen->toVideo(Reward::FreeRevive);
             screen->removeFromParentAndCleanup(true);
             // The pool lets go of the screen: nothing holds it any more.
             harness.step(1);
             screen = nullptr;
             report("1");
         },
         {}},
    };
    offerVideos();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // screen_ goes in by reference, so the case that destroys its screen also sets the
        // fixture's pointer to null.
        c.play(screen_, harness_);
        EXPECT_EQ(calls_, c.calls);
        // An upper limit, because the case with nothing pending asks for no video at all.
        EXPECT_LE(videosAsked_, 1);
        if (screen_) {
            screen_->removeFromParent();
        }
        // Drops the shared VideoUtil with its delegate, so the next case cannot receive a result
        // meant for this one.
        VideoUtil::destoryInstance();
        calls_.clear();
        videosAsked_ = 0;
        showFreshScreen();
    }
}

// The report of "0" frees the session, so the second start is accepted, and after its payment the
// close button works again. Two videos are asked for in total.
TEST_F(RewardedVideoSessionTest, AnUnwatchedVideoPaysNothingAndTheOfferCanBeTriedAgain) {
    offerVideos();
    screen_->toVideo(Reward::FreeRevive);
    report("0");
    EXPECT_FALSE(screen_->isVideoPending());
    screen_->toVideo(Reward::Gems);
    report("1");
    screen_->toClose();
    EXPECT_EQ(calls_, (std::vector<std::string>{"not watched", "gems", "closed"}));
    EXPECT_EQ(videosAsked_, 2);
}

// No play method is registered here, so starting must leave neither a pending session nor a
// delegate; otherwise the close button would stay blocked for good.
TEST_F(RewardedVideoSessionTest, WithoutAHostToPlayTheVideoNothingWaitsForIt) {
    screen_->toVideo(Reward::FreeRevive);
    EXPECT_FALSE(screen_->isVideoPending());
    EXPECT_EQ(VideoUtil::getInstance()->getDelegate(), nullptr);
    screen_->toClose();
    EXPECT_EQ(calls_, std::vector<std::string>{"closed"});
}

TEST_F(RewardedVideoSessionTest, AScreenDestroyedWithoutLeavingAScreenWithdrawsToo) {
    offerVideos();
    std::vector<std::string> calls;
    {
        // This screen never joins the scene, so onExit does not run for it and the withdrawal has
        // to come with its destruction.
        engine::RefPtr<OfferScreen> offstage(OfferScreen::create(calls));
        offstage->toVideo(Reward::Gems);
        EXPECT_EQ(VideoUtil::getInstance()->getDelegate(), offstage.get());
        // Lets the autorelease pool drop its reference, which leaves offstage as the only holder;
        // the screen is then destroyed at the closing brace.
        harness_.step(1);
    }
    EXPECT_EQ(VideoUtil::getInstance()->getDelegate(), nullptr);
    report("1");
    EXPECT_TRUE(calls.empty());
}

TEST_F(RewardedVideoSessionTest, TheDesktopVideoPaysOnceWhenWatchedAndNothingWhenSkipped) {
    host::DesktopHost desktop;
    desktop.registerMethods();
    // Searches the scene afresh on each call, since the overlay comes and goes during the test;
    // null means no video is showing.
    auto findVideo = [this]() -> host::RewardedVideoOverlay* {
        for (const auto& child : scene_->getChildren()) {
            if (auto* video = dynamic_cast<host::RewardedVideoOverlay*>(child.get())) {
                return video;
            }
        }
        return nullptr;
    };

    screen_->toVideo(Reward::FreeRevive);
    harness_.advance(1);
    ASSERT_NE(findVideo(), nullptr);
    engine::MenuItemSprite* skip = findVideo()->getSkipButton();
    const engine::Size& size = skip->getContentSize();
    // The tap needs scene coordinates, so the middle of the button is converted from the button's
    // own space.
    harness_.tap(skip->convertToWorldSpace({size.width / 2, size.height / 2}));
    harness_.step(1);
    EXPECT_EQ(calls_, std::vector<std::string>{"not watched"});

    screen_->toVideo(Reward::Gems);
    // Half a second beyond the video's length, so that it has surely ended and reported by itself.
    harness_.advance(host::RewardedVideoOverlay::kVideoSeconds + 0.5);
    EXPECT_EQ(findVideo(), nullptr);
    EXPECT_EQ(calls_, (std::vector<std::string>{"not watched", "gems"}));
    EXPECT_EQ(clicks(), 2);
}

}  // namespace
