#include "util/VideoUtil.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/Harness.h"
#include "host/HostBridge.h"

namespace {

struct RecordingDelegate : VideoUtilDelegate {
    void videoFinished(bool watched) override { outcomes.push_back(watched); }
    std::vector<bool> outcomes;
};

class VideoUtilTest : public ::testing::Test {
protected:
    void SetUp() override { VideoUtil::destoryInstance(); }
    void TearDown() override {
        VideoUtil::destoryInstance();
        host::HostBridge::getInstance().clear();
    }

    engine::testing::Harness harness_;
};

TEST_F(VideoUtilTest, OnlyAResultReadingAsOneCountsAsWatched) {
    struct Case {
        const char* result;
        bool watched;
    };
    RecordingDelegate delegate;
    VideoUtil::getInstance()->setDelegate(&delegate);
    for (const Case& c : {Case{"1", true}, Case{"0", false}, Case{"2", false}, Case{"", false},
                          Case{"abc", false}, Case{" 1", true}, Case{"1x", true}, Case{"+1", true},
                          Case{"-1", false}, Case{"11", false}, Case{"0001", true},
                          // Beyond the int range: no wrap-around may bring such a text to 1.
                          Case{"4294967297", false}, Case{"-4294967295", false},
                          Case{"18446744073709551617", false}}) {
        delegate.outcomes.clear();
        harness_.clearLog();
        VideoUtil::setShowVideoIsSucess(c.result);
        ASSERT_EQ(delegate.outcomes.size(), 1u) << c.result;
        EXPECT_EQ(delegate.outcomes[0], c.watched) << "\"" << c.result << "\"";
        EXPECT_TRUE(harness_.logContains(c.watched ? "VungleAd delegate->videoFinished(true)"
                                                   : "VungleAd delegate->videoFinished(false)"));
    }
    delegate.outcomes.clear();
    VideoUtil::setShowVideoIsSucess(nullptr);
    EXPECT_EQ(delegate.outcomes, std::vector<bool>{false});
}

TEST_F(VideoUtilTest, TheListenerThatRegisteredLastHearsEveryReport) {
    RecordingDelegate first;
    RecordingDelegate second;
    VideoUtil::getInstance()->setDelegate(&first);
    VideoUtil::getInstance()->setDelegate(&second);
    VideoUtil::setShowVideoIsSucess("1");
    VideoUtil::setShowVideoIsSucess("0");
    EXPECT_TRUE(first.outcomes.empty());
    EXPECT_EQ(second.outcomes, (std::vector<bool>{true, false}));
}

TEST_F(VideoUtilTest, AReportWithoutAListenerChangesNothing) {
    VideoUtil::setShowVideoIsSucess("1");
    EXPECT_EQ(VideoUtil::getInstance()->getDelegate(), nullptr);
    EXPECT_FALSE(harness_.logContains("VungleAd"));
}

TEST_F(VideoUtilTest, ShowingAVideoAsksTheHostAndIsSilentWithoutIt) {
    int plays = 0;
    host::HostBridge::getInstance().registerMethod("AppActivity", "playVungle", "()V",
                                                   [&plays](const host::HostArgs&) {
                                                       ++plays;
                                                       return std::string();
                                                   });
    VideoUtil::showVungleVideo();
    EXPECT_EQ(plays, 1);
    host::HostBridge::getInstance().clear();
    VideoUtil::showVungleVideo();
    EXPECT_EQ(plays, 1);
}

}  // namespace
