#pragma once

#include <functional>

#include "host/desktop/HostOverlay.h"

namespace engine {
class Label;
class LayerColor;
class MenuItemSprite;
}  // namespace engine

namespace host {

// The desktop's rewarded video: a five-second "video" with a bar that fills as it plays. Played
// to its end it reports watched; the skip button, or anything that takes it off the screen
// before the end, reports not watched. It reports exactly once.
class RewardedVideoOverlay : public HostOverlay {
public:
    using Ended = std::function<void(bool watched)>;
    static constexpr double kVideoSeconds = 5.0;

    static RewardedVideoOverlay* create(Ended ended);
    using HostOverlay::init;
    bool init(Ended ended);

    void skip();
    engine::MenuItemSprite* getSkipButton() const { return skipButton_; }

    void onExit() override;

    RewardedVideoOverlay() = default;

protected:
    ~RewardedVideoOverlay() override;
    void tick(float dt) override;

private:
    void finish(bool watched);
    unsigned framesToEnd() const;
    void showProgress();

    Ended ended_;
    bool finished_ = false;
    // Children of this overlay.
    engine::LayerColor* bar_ = nullptr;
    engine::Label* countdown_ = nullptr;
    engine::MenuItemSprite* skipButton_ = nullptr;
    float barWidth_ = 0;
};

}  // namespace host
