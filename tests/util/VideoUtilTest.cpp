/*
 * Checks how VideoUtil turns a result string into a watched or unwatched report for one registered
 * delegate, and how a request to show a video goes out through the host bridge. The delegate slot
 * belongs to a singleton and is emptied by each report, so a listener has to register again for
 * the next one. The fixture destroys that singleton before and after each test to keep
 * registrations from leaking.
 */
#include "util/VideoUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/testing/Harness.h"
#include "host/HostBridge.h"

namespace {

struct RecordingDelegate : VideoUtilDelegate {
    void videoFinished(bool watched) override {
        outcomes.push_back(watched);
        // The outcome is stored before the hook runs, and the check is needed because calling an
        // empty std::function throws.
        if (onReport) {
            onReport();
        }
    }
    std::vector<bool> outcomes;
    std::function<void()> onReport;
};

class VideoUtilTest : public ::testing::Test {
protected:
    void SetUp() override { VideoUtil::destoryInstance(); }
    void TearDown() override {
        // Delegates are locals of the test bodies and are gone by now, so a singleton that still
        // points at one must not reach the next test.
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
    // The text is read as a number that must equal 1, with leading space, a plus sign, leading
    // zeros and trailing characters allowed. The long values are 2^32 + 1, 1 - 2^32 and 2^64 + 1,
    // which would become 1 if cut to 32 or 64 bits.
    for (const Case& c :
         {Case{"1", true}, Case{"0", false}, Case{"2", false}, Case{"", false}, Case{"abc", false},
          Case{" 1", true}, Case{"1x", true}, Case{"+1", true}, Case{"-1", false},
          Case{"11", false}, Case{"0001", true}, Case{nullptr, false},
          // Garbled numbers that wrap round to 1 in a plain conversion.
          Case{"4294967297", false}, Case{"-4294967295", false},
          Case{"18446744073709551617", false}, Case{"99999999999999999999999", false},
          Case{"\xff\xfe", false}}) {
        const char* shown = c.result ? c.result : "(null)";
        delegate.outcomes.clear();
        harness_.clearLog();
        // Registered anew for each case, since the previous report emptied the slot.
        VideoUtil::getInstance()->setDelegate(&delegate);
        VideoUtil::setShowVideoIsSucess(c.result);
        ASSERT_EQ(delegate.outcomes.size(), 1u) << shown;
        EXPECT_EQ(delegate.outcomes[0], c.watched) << "\"" << shown << "\"";
        EXPECT_TRUE(harness_.logContains(c.watched ? "VungleAd delegate->videoFinished(true)"
                                                   : "VungleAd delegate->videoFinished(false)"));
    }
}

TEST_F(VideoUtilTest, TheListenerThatRegisteredLastHearsTheNextReportOnly) {
    RecordingDelegate first;
    RecordingDelegate second;
    VideoUtil::getInstance()->setDelegate(&first);
    VideoUtil::getInstance()->setDelegate(&second);
    VideoUtil::setShowVideoIsSucess("1");
    // Drops the log line of the first report, so the last check speaks for the second report
    // alone.
    harness_.clearLog();
    VideoUtil::setShowVideoIsSucess("1");
    EXPECT_TRUE(first.outcomes.empty());
    EXPECT_EQ(second.outcomes, std::vector<bool>{true});
    EXPECT_EQ(VideoUtil::getInstance()->getDelegate(), nullptr);
    EXPECT_FALSE(harness_.logContains("VungleAd"));
}

TEST_F(VideoUtilTest, AListenerMayRegisterAgainWhileHearingItsReport) {
    RecordingDelegate delegate;
    // Registering from inside the callback works only if the slot is emptied before the delegate
    // is called. Emptying it afterwards would wipe the new registration and lose the second
    // report.
    delegate.onReport = [&delegate] { VideoUtil::getInstance()->setDelegate(&delegate); };
    VideoUtil::getInstance()->setDelegate(&delegate);
    VideoUtil::setShowVideoIsSucess("0");
    VideoUtil::setShowVideoIsSucess("1");
    EXPECT_EQ(delegate.outcomes, (std::vector<bool>{false, true}));
}

TEST_F(VideoUtilTest, AReportWithoutAListenerChangesNothing) {
    VideoUtil::setShowVideoIsSucess("1");
    EXPECT_EQ(VideoUtil::getInstance()->getDelegate(), nullptr);
    EXPECT_FALSE(harness_.logContains("VungleAd"));
}

TEST_F(VideoUtilTest, AListenerWithdrawsOnlyItself) {
    RecordingDelegate leaving;
    RecordingDelegate registered;
    // Before the controller exists there is nothing to withdraw from.
    VideoUtil::withdrawDelegate(&leaving);
    VideoUtil::getInstance()->setDelegate(&registered);
    // Withdrawing compares pointers, so a listener that was never registered cannot remove another
    // one.
    VideoUtil::withdrawDelegate(&leaving);
    EXPECT_EQ(VideoUtil::getInstance()->getDelegate(), &registered);
    VideoUtil::withdrawDelegate(&registered);
    EXPECT_EQ(VideoUtil::getInstance()->getDelegate(), nullptr);
}

TEST_F(VideoUtilTest, ShowingAVideoAsksTheHostAndSaysWhenThereIsNone) {
    int plays = 0;
    host::HostBridge::getInstance().registerMethod("AppActivity", "playVungle", "()V",
                                                   [&plays](const host::HostArgs&) {
                                                       ++plays;
                                                       return std::string();
                                                   });
    EXPECT_TRUE(VideoUtil::showVungleVideo());
    EXPECT_EQ(plays, 1);
    // With the handler removed, the same call returns false and the counter stays at 1.
    host::HostBridge::getInstance().clear();
    EXPECT_FALSE(VideoUtil::showVungleVideo());
    EXPECT_EQ(plays, 1);
}

}  // namespace
