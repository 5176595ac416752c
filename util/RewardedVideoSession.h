#pragma once

#include <optional>
#include <utility>

#include "util/VideoUtil.h"
#include "util/VideoUtilDelegate.h"

// A screen's side of its rewarded videos. The reward a video pays is fixed when it starts; while
// it runs the screen starts no other, and its outcome pays once at most. A screen that is closed,
// or pays with gems for what the video would pay, withdraws it (a video may never report); so do
// onExit and the destruction of this object, so that a late report reaches nobody.
template <typename Reward>
class RewardedVideoSession {
public:
    explicit RewardedVideoSession(VideoUtilDelegate& listener) : listener_(listener) {}
    ~RewardedVideoSession() { withdraw(); }
    RewardedVideoSession(const RewardedVideoSession&) = delete;
    RewardedVideoSession& operator=(const RewardedVideoSession&) = delete;

    bool isPending() const { return pending_.has_value(); }
    const std::optional<Reward>& getPendingReward() const { return pending_; }

    // Registers the listener and asks the host for a video that pays `reward`. False, with
    // nothing started, while a video is pending or when the host cannot play one (no result
    // would ever come).
    bool start(Reward reward) {
        if (pending_) {
            return false;
        }
        // Pending before the host is asked: a host may answer from within the call.
        pending_ = std::move(reward);
        VideoUtil::getInstance()->setDelegate(&listener_);
        if (!VideoUtil::showVungleVideo()) {
            withdraw();
            return false;
        }
        return true;
    }

    // For the listener's videoFinished: the reward of the video that just ended, no longer
    // pending; nothing when no video was pending (a duplicate or stray report).
    std::optional<Reward> finish() {
        if (!pending_) {
            VideoUtil::noteStrayReport();
        }
        return std::exchange(pending_, std::nullopt);
    }

    // Forgets a pending video and stops listening.
    void withdraw() {
        pending_.reset();
        VideoUtil::withdrawDelegate(&listener_);
    }

private:
    VideoUtilDelegate& listener_;
    std::optional<Reward> pending_;
};
