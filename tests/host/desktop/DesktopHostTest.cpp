/*
 * Drives the desktop host through the bridge, by class name, method name and signature, while a
 * headless engine runs on a clock that the tests move by hand. What the host does is then read
 * back from returned strings, overlays among the running scene's children, copied clipboard texts
 * and the video results sent to the game's callback. A host must register its methods before a
 * call can reach it. The bridge and the director are shared by the whole process, so the fixture
 * clears the bridge around each test and starts a new scene. The installation id tests work on
 * real files instead, one of them with forked processes.
 */
#include "host/desktop/DesktopHost.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "host/HostBridge.h"
#include "host/desktop/InterstitialOverlay.h"
#include "host/desktop/NoticeOverlay.h"
#include "host/desktop/RewardedVideoOverlay.h"

namespace {

using host::DesktopHost;
using VideoEnding = DesktopHost::VideoEnding;

// JNI signatures of the two calls with arguments: L...; is a string, Z a boolean and the final V a
// void return. The argument lists below follow the same order and types.
constexpr const char* kShare = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)V";
constexpr const char* kScreenAd = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// Stands in for the process environment. The returned function holds its own copy of the map, so
// it outlives this call, and a name that is not in the map reads as an empty string.
std::function<std::string(const char*)> variables(std::map<std::string, std::string> values) {
    return [values](const char* name) {
        auto it = values.find(name);
        return it == values.end() ? std::string() : it->second;
    };
}

// A running scene on the virtual clock, and the game's end of the native video callback.
class DesktopHostTest : public ::testing::Test {
protected:
    // Thread and frame are noted inside the callback, so a test can check where and when a result
    // arrived, not just its value.
    struct VideoReport {
        std::string result;
        std::thread::id thread;
        unsigned frame;
    };

    // The bridge is emptied first, so that nothing registered earlier in the process answers in
    // this test. The callback registered next plays the game's part and collects the video
    // results.
    void SetUp() override {
        host::HostBridge::getInstance().clear();
        host::HostBridge::getInstance().registerNative(
            DesktopHost::kNativeHelper, DesktopHost::kVideoResult, [this](const std::string& r) {
                reports_.push_back({r, std::this_thread::get_id(),
                                    engine::Director::getInstance().getTotalFrames()});
            });
        scene_ = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene_);
    }

    // The callback from SetUp holds a pointer to this fixture, so it has to leave the bridge
    // before the fixture is destroyed.
    void TearDown() override { host::HostBridge::getInstance().clear(); }

    // The clipboard function records each text and reports success. It points into the fixture, so
    // a host built from this must not outlive the test. With the default ending the video waits
    // for the player; other endings are passed in by the tests that need them.
    DesktopHost::Environment environment(VideoEnding ending = VideoEnding::Player) {
        return {variables({{"LANG", "en_GB.UTF-8"}}),
                [this](const std::string& text) {
                    clipboard_.push_back(text);
                    return true;
                },
                ending};
    }

    // The defaults suit a method without arguments. A call with arguments must pass the signature
    // that matches them as well.
    static void call(const char* method, const host::HostArgs& args = {},
                     const char* signature = "()V") {
        host::HostBridge::getInstance().callStaticVoidMethod(DesktopHost::kActivity, method,
                                                             signature, args);
    }

    // Looks only at the direct children of the scene running now and returns the first of the
    // wanted type, or null if there is none. The pointer is not owned and is good only as long as
    // the overlay stays in the scene.
    template <typename Overlay>
    Overlay* overlay() const {
        for (const auto& child : engine::Director::getInstance().getRunningScene()->getChildren()) {
            if (auto* found = dynamic_cast<Overlay*>(child.get())) {
                return found;
            }
        }
        return nullptr;
    }

    // Taps the middle of the button: half its content size, in its own coordinates, turned into
    // world coordinates. A button of 100 by 40 is tapped at its local point (50, 20).
    void tap(engine::MenuItemSprite* button) {
        const engine::Size& size = button->getContentSize();
        harness_.tap(button->convertToWorldSpace({size.width / 2, size.height / 2}));
    }

    // Counts the touches that reach the game's own scene.
    int* countGameTouches() {
        // The listener hangs on the game's scene, so an overlay on top can take a touch before it.
        // Callers get a pointer to the counter, not a copy, and so see later touches too.
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*) {
            ++gameTouches_;
            return true;
        };
        engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener, scene_);
        return &gameTouches_;
    }

    // Drops thread and frame, so that a whole run of results can be compared with a plain list.
    std::vector<std::string> results() const {
        std::vector<std::string> out;
        for (const VideoReport& report : reports_) {
            out.push_back(report.result);
        }
        return out;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    engine::testing::Harness harness_;
    engine::Scene* scene_ = nullptr;
    std::vector<VideoReport> reports_;
    std::vector<std::string> clipboard_;
    int gameTouches_ = 0;
};

// The encoding and modifier are cut off and the underscore becomes a hyphen: "de_DE.UTF-8@euro"
// gives "de-DE". "C", "POSIX" and an empty locale name no language and give an empty tag.
TEST_F(DesktopHostTest, LocaleBecomesALanguageTag) {
    struct Case {
        const char* locale;
        const char* tag;
    };
    for (const Case& c :
         {Case{"zh_TW.UTF-8", "zh-TW"}, Case{"en_GB", "en-GB"}, Case{"de_DE.UTF-8@euro", "de-DE"},
          Case{"C", ""}, Case{"POSIX", ""}, Case{"", ""}}) {
        EXPECT_EQ(DesktopHost::localeTag(c.locale), c.tag) << c.locale;
    }
}

TEST_F(DesktopHostTest, RegisteredMethodsAnswerThroughTheBridge) {
    host::HostBridge& bridge = host::HostBridge::getInstance();
    DesktopHost desktop({variables({{"LANG", "zh_HK.UTF-8"}}), {}, VideoEnding::Player});
    desktop.registerMethods();
    EXPECT_EQ(bridge.callStaticStringMethod("AppActivity", "getLanguage", "()Ljava/lang/String;"),
              "zh-HK");

    std::string info =
        bridge.callStaticStringMethod("AppActivity", "getDeviceInfo", "()Ljava/lang/String;");
    ASSERT_FALSE(info.empty());
    // The info is a run of query parameters, each led by '&', so it can be put behind others in a
    // URL.
    EXPECT_EQ(info.front(), '&');
    EXPECT_NE(info.find("&lang=zh-HK"), std::string::npos);
    // A space, '?' or '#' would break the query of a URL that the info is added to.
    EXPECT_EQ(info.find_first_of(" ?#"), std::string::npos) << info;

    // The splash counts as shown from the start, until the game calls removeImgView.
    EXPECT_TRUE(desktop.isSplashShown());
    call("removeImgView");
    EXPECT_FALSE(desktop.isSplashShown());

    call("setConfigParams", {std::string("startnum=3&addnum=3")}, "(Ljava/lang/String;)V");
    EXPECT_EQ(desktop.getConfigParams(), "startnum=3&addnum=3");
}

TEST_F(DesktopHostTest, TheInstallationIdIsMadeOnceAndKeptInTheDataDirectory) {
    const std::string dir = engine::FileUtils::getInstance().getWritablePath();
    // This runs before the id is asked for directly, so the device info is what first needs it.
    // The checks below then show that both ways give the same id.
    const std::string info = DesktopHost::deviceInfo(environment());
    const std::string id = DesktopHost::installationId(dir);
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_NE(info.find("&installid=" + id), std::string::npos) << info;
    EXPECT_EQ(DesktopHost::installationId(dir), id);
    std::string kept;
    // The file name is appended as it is, so the writable path has to end in a separator. getline
    // leaves out the line end.
    std::getline(std::ifstream(dir + "installation-id"), kept);
    EXPECT_EQ(kept, id);

    // A damaged file gets a fresh id, which then stays.
    std::ofstream(dir + "installation-id", std::ios::trunc) << "not an id\n";
    const std::string fresh = DesktopHost::installationId(dir);
    ASSERT_EQ(fresh.size(), 32u);
    EXPECT_NE(fresh, id);
    EXPECT_EQ(DesktopHost::installationId(dir), fresh);

    // Another data directory is another installation.
    std::filesystem::create_directories(dir + "other");
    // The directory is given here without a trailing separator, which must work too.
    const std::string other = DesktopHost::installationId(dir + "other");
    EXPECT_EQ(other.size(), 32u);
    EXPECT_NE(other, fresh);

    // Nowhere to keep it: no id rather than a new one on every request.
    EXPECT_EQ(DesktopHost::installationId(dir + "missing/deeper"), "");
}

// Each of `launches` processes asks for the id of `directory` at the same moment; their answers.
std::vector<std::string> simultaneousFirstLaunches(const std::string& directory, int launches) {
    // Nothing is ever written to the gate. The children block reading it until the last write end
    // is closed, which lets them all go at nearly the same time. The other pipe brings their ids
    // back.
    int gate[2];
    int answers[2];
    if (::pipe(gate) != 0 || ::pipe(answers) != 0) {
        return {};
    }
    std::vector<pid_t> children;
    for (int i = 0; i < launches; ++i) {
        const pid_t child = ::fork();
        // The child closes its own copy of the gate's write end, or its read would never see the
        // end. It leaves through _exit, so it neither returns into the test runner nor runs the
        // parent's exit handlers.
        if (child == 0) {
            ::close(gate[1]);
            char go = 0;
            (void)!::read(gate[0], &go, 1);  // returns when the parent closes the gate
            const std::string id = DesktopHost::installationId(directory) + "\n";
            (void)!::write(answers[1], id.data(), id.size());  // one short write: not interleaved
            ::_exit(0);
        }
        children.push_back(child);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    ::close(answers[1]);
    std::string all;
    char buffer[512];
    // The read gives 0 once every write end is closed. That is why the parent closed its own copy
    // first, and why this loop lasts until the children have finished writing.
    for (ssize_t got; (got = ::read(answers[0], buffer, sizeof buffer)) > 0;) {
        all.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(answers[0]);
    for (pid_t child : children) {
        ::waitpid(child, nullptr, 0);
    }
    std::vector<std::string> ids;
    std::istringstream lines(all);
    // An empty id still arrives as an empty line and counts as an answer, so the caller can tell
    // it from a process that did not answer.
    for (std::string id; std::getline(lines, id);) {
        ids.push_back(id);
    }
    return ids;
}

TEST_F(DesktopHostTest, SimultaneousFirstLaunchesAllGetTheOneIdThatWasKept) {
    const std::string root = engine::FileUtils::getInstance().getWritablePath() + "race/";
    constexpr int kLaunches = 8;
    int splitRounds = 0;
    for (int round = 0; round < 50; ++round) {
        // Each round gets its own directory, since a race for the first id needs one where no id
        // is kept yet.
        const std::string directory = root + std::to_string(round) + "/";
        std::filesystem::create_directories(directory);
        const std::vector<std::string> ids = simultaneousFirstLaunches(directory, kLaunches);
        // An empty list, as returned when a pipe could not be made, stops the test here.
        ASSERT_EQ(ids.size(), static_cast<std::size_t>(kLaunches));
        std::string kept;
        std::getline(std::ifstream(directory + "installation-id"), kept);
        ASSERT_EQ(kept.size(), 32u);
        // One launch with a different id is enough: 7 matches out of 8 make the round a split one.
        // Rounds are counted rather than ending the test at once, so a failure shows how often it
        // happens.
        if (std::count(ids.begin(), ids.end(), kept) != kLaunches) {
            ++splitRounds;
        }
    }
    EXPECT_EQ(splitRounds, 0) << "rounds of 50 in which a launch got an id that was not kept";
}

TEST_F(DesktopHostTest, TheSplashIsDrawnUntilTheGameTakesItDown) {
    DesktopHost desktop(environment());
    desktop.registerMethods();
    engine::HeadlessRenderer& renderer = harness_.backend().getHeadlessRenderer();
    renderer.beginFrame();
    desktop.drawSplash(renderer);
    EXPECT_GT(renderer.quadCount(), 0u);
    ASSERT_GT(renderer.textCount(), 0u);
    EXPECT_EQ(renderer.texts()[0].text, "Hearthward");

    call("removeImgView");
    // A new frame starts the counts from zero; without it the quads and texts of the first drawing
    // would still be counted.
    renderer.beginFrame();
    desktop.drawSplash(renderer);
    EXPECT_EQ(renderer.quadCount() + renderer.textCount(), 0u);
}

// Both variables are set to different languages, so the answer shows which one was used. LC_ALL
// comes first in the POSIX locale rules as well.
TEST_F(DesktopHostTest, LcAllWinsOverLang) {
    DesktopHost desktop(
        {variables({{"LC_ALL", "zh_TW.UTF-8"}, {"LANG", "en_US.UTF-8"}}), {}, VideoEnding::Player});
    desktop.registerMethods();
    EXPECT_EQ(host::HostBridge::getInstance().callStaticStringMethod("AppActivity", "getLanguage",
                                                                     "()Ljava/lang/String;"),
              "zh-TW");
}

TEST_F(DesktopHostTest, AHostThatGoesTakesItsMethodsWithIt) {
    {
        // The inner scope destroys the host while the bridge lives on. A method left registered
        // would then call into an object that is gone.
        DesktopHost desktop(environment());
        desktop.registerMethods();
        EXPECT_TRUE(host::HostBridge::getInstance().hasMethod("AppActivity", "playVungle", "()V"));
    }
    for (const char* method : {"removeImgView", "playVungle"}) {
        EXPECT_FALSE(host::HostBridge::getInstance().hasMethod("AppActivity", method, "()V"));
    }
    call("playVungle");
    // Two frames give an answer put off to a later frame the time to show up.
    harness_.step(2);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(DesktopHostTest, ShareCopiesTextAndLinkAndShowsANoticeThatFadesAway) {
    DesktopHost desktop(environment());
    desktop.registerMethods();
    int* touches = countGameTouches();
    // The text and the link are joined by a line break; the empty second argument leaves no trace
    // in the copy.
    call("shareTo",
         {std::string("I am playing Hearthward"), std::string(""),
          std::string("https://hearthward.example.org/"), true},
         kShare);
    EXPECT_EQ(
        clipboard_,
        (std::vector<std::string>{"I am playing Hearthward\nhttps://hearthward.example.org/"}));
    ASSERT_NE(overlay<host::NoticeOverlay>(), nullptr);

    // The notice does not stand in the player's way, and goes by itself.
    harness_.tap({512, 384});
    EXPECT_EQ(*touches, 1);
    // The two steps close in on the end of the notice: still there 0.1 seconds before its time,
    // gone 0.1 seconds after it.
    harness_.advance(host::NoticeOverlay::kShownSeconds - 0.1);
    EXPECT_NE(overlay<host::NoticeOverlay>(), nullptr);
    harness_.advance(0.2);
    EXPECT_EQ(overlay<host::NoticeOverlay>(), nullptr);
}

TEST_F(DesktopHostTest, WithoutAClipboardSharingSaysItIsNotAvailable) {
    // The empty braces are a clipboard function that is not set. The share must then be logged and
    // still show a notice, rather than call the empty function.
    DesktopHost desktop({variables({}), {}, VideoEnding::Player});
    desktop.registerMethods();
    call("shareTo",
         {std::string("I am playing Hearthward"), std::string(""),
          std::string("https://hearthward.example.org/"), false},
         kShare);
    EXPECT_TRUE(harness_.logContains("share to a chat: no clipboard"));
    EXPECT_NE(overlay<host::NoticeOverlay>(), nullptr);
}

TEST_F(DesktopHostTest, AVideoAnsweredAtOnceReachesTheGameInTheNextFrameOnTheMainThread) {
    struct Case {
        VideoEnding ending;
        const char* result;
    };
    for (const Case& c : {Case{VideoEnding::Watched, "1"}, Case{VideoEnding::Skipped, "0"}}) {
        // Each case has a host of its own, but the reports belong to the fixture and would carry
        // over from the case before.
        reports_.clear();
        DesktopHost desktop(environment(c.ending));
        desktop.registerMethods();
        // Read before the call and compared with the frame noted in the callback. They are equal
        // because the answer comes inside the next step, before the frame count goes up: 7 here
        // means 7 in the report.
        unsigned frame = engine::Director::getInstance().getTotalFrames();
        call("playVungle");
        EXPECT_TRUE(reports_.empty()) << "answered inside the call";
        harness_.step(1);
        // This has to stop the test on a mismatch, as the lines below read the first report.
        ASSERT_EQ(results(), std::vector<std::string>{c.result});
        EXPECT_EQ(reports_[0].thread, std::this_thread::get_id());
        EXPECT_EQ(reports_[0].frame, frame);
        EXPECT_EQ(overlay<host::RewardedVideoOverlay>(), nullptr);
    }
}

TEST_F(DesktopHostTest, AVideoThatNeverEndsReportsNothing) {
    DesktopHost desktop(environment(VideoEnding::Never));
    desktop.registerMethods();
    call("playVungle");
    harness_.advance(10);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(DesktopHostTest, ThePlayerWatchesTheVideoToItsEndWhileTheGameIsPaused) {
    DesktopHost desktop(environment());
    desktop.registerMethods();
    int* touches = countGameTouches();
    // A paused popup (the revive offer) waits for the video.
    engine::Director::getInstance().pause();
    // The overlay must keep counting and deliver its result although the director is paused, or
    // the popup would wait forever.
    call("playVungle");
    ASSERT_NE(overlay<host::RewardedVideoOverlay>(), nullptr);
    harness_.tap({100, 700});
    EXPECT_EQ(*touches, 0) << "the video lets touches through to the game";

    // The video is checked on both sides of its length: no result 0.1 seconds before the end,
    // exactly one soon after.
    harness_.advance(host::RewardedVideoOverlay::kVideoSeconds - 0.1);
    EXPECT_TRUE(reports_.empty());
    harness_.advance(0.2);
    EXPECT_EQ(results(), std::vector<std::string>{"1"});
    EXPECT_EQ(reports_[0].thread, std::this_thread::get_id());
    EXPECT_EQ(overlay<host::RewardedVideoOverlay>(), nullptr);
    // The same point as during the video, so the zero count there came from the overlay and not
    // from the place of the tap.
    harness_.tap({100, 700});
    EXPECT_EQ(*touches, 1);
}

TEST_F(DesktopHostTest, ThePlayerSkipsTheVideo) {
    DesktopHost desktop(environment());
    desktop.registerMethods();
    call("playVungle");
    harness_.advance(2);
    auto* video = overlay<host::RewardedVideoOverlay>();
    ASSERT_NE(video, nullptr);
    // The tap only asks for the end; the result follows in the next frame, as with a video
    // answered at once. The overlay is gone after that, so the pointer is not used again.
    tap(video->getSkipButton());
    EXPECT_TRUE(reports_.empty()) << "answered inside the tap";
    harness_.step(1);
    EXPECT_EQ(results(), std::vector<std::string>{"0"});
    EXPECT_EQ(overlay<host::RewardedVideoOverlay>(), nullptr);
    // Time runs on after the skip to show that the video does not report a second result by
    // itself.
    harness_.advance(5);
    EXPECT_EQ(reports_.size(), 1u);
}

TEST_F(DesktopHostTest, AVideoTakenAwayByASceneChangeCountsAsNotWatched) {
    DesktopHost desktop(environment());
    desktop.registerMethods();
    call("playVungle");
    harness_.step(10);
    // The overlay is a child of the old scene and goes away with it, which must still give the
    // game its one answer. After this, scene_ no longer names the running scene.
    engine::Director::getInstance().replaceScene(engine::Scene::create());
    harness_.step(2);
    EXPECT_EQ(results(), std::vector<std::string>{"0"});
    harness_.advance(6);
    EXPECT_EQ(reports_.size(), 1u);
}

TEST_F(DesktopHostTest, WithoutAScreenTheVideoIsNotWatched) {
    // Undoes the scene started in SetUp, so there is nothing to put the overlay in. The ending is
    // still the one that waits for the player, yet the answer must come in the next frame instead
    // of never.
    engine::Director::getInstance().reset();
    DesktopHost desktop(environment());
    desktop.registerMethods();
    call("playVungle");
    harness_.step(1);
    EXPECT_EQ(results(), std::vector<std::string>{"0"});
}

TEST_F(DesktopHostTest, TheInterstitialHoldsTheScreenUntilClosed) {
    DesktopHost desktop(environment());
    desktop.registerMethods();
    int* touches = countGameTouches();
    call("showScreenAd",
         {std::string("admobscreen"), std::string("ca-app-pub-1/2"), std::string("secret")},
         kScreenAd);
    auto* advert = overlay<host::InterstitialOverlay>();
    ASSERT_NE(advert, nullptr);
    // Unlike the notice and the video, the advert has no end of its own: half a minute and a tap
    // elsewhere leave it standing.
    harness_.advance(30);
    harness_.tap({512, 100});
    EXPECT_EQ(*touches, 0);
    ASSERT_NE(overlay<host::InterstitialOverlay>(), nullptr);

    // Closing takes effect within the tap, with no step in between, so the advert pointer must not
    // be used after this line.
    tap(advert->getCloseButton());
    EXPECT_EQ(overlay<host::InterstitialOverlay>(), nullptr);
    harness_.tap({512, 100});
    EXPECT_EQ(*touches, 1);
}

}  // namespace
