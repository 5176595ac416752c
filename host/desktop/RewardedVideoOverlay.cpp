/*
 * Shows a modal overlay with a title, a countdown, a filling bar and a skip button, and tells its
 * caller whether the video was watched to the end. Progress is measured in shown frames: each tick
 * redraws the bar and countdown from that count and ends the overlay once the count reaches the
 * target. The last frame and the skip button both go through finish(), while onExit() covers
 * removal from outside. These paths share finished_, so the callback runs a single time.
 */
#include "host/desktop/RewardedVideoOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "host/desktop/HostButton.h"

namespace host {
namespace {

constexpr uint8_t kDim = 230;
constexpr float kBarHeight = 18;
constexpr engine::Color4B kBarBack{60, 60, 60, 255};
constexpr engine::Color4B kBarFill{240, 190, 40, 255};

}  // namespace

RewardedVideoOverlay* RewardedVideoOverlay::create(Ended ended) {
    return engine::createAutoreleased<RewardedVideoOverlay>(std::move(ended));
}

RewardedVideoOverlay::~RewardedVideoOverlay() = default;

bool RewardedVideoOverlay::init(Ended ended) {
    if (!HostOverlay::init()) {
        return false;
    }
    ended_ = std::move(ended);
    makeModal(kDim);
    engine::Size size = getContentSize();

    auto* title = engine::Label::createWithTTF("Rewarded video", HostButton::kFontFile, 40);
    title->setPosition(size.width / 2, size.height * 0.68f);
    addChild(title);
    countdown_ = engine::Label::createWithTTF("", HostButton::kFontFile, 28);
    countdown_->setPosition(size.width / 2, size.height * 0.56f);
    addChild(countdown_);

    barWidth_ = size.width * 0.6f;
    float barX = (size.width - barWidth_) / 2;
    float barY = size.height * 0.46f;
    auto* back = engine::LayerColor::create(kBarBack, barWidth_, kBarHeight);
    back->setPosition(barX, barY);
    addChild(back);
    bar_ = engine::LayerColor::create(kBarFill, 0, kBarHeight);
    bar_->setPosition(barX, barY);
    addChild(bar_);

    skipButton_ = HostButton::create("Skip", {200, 64}, [this](engine::Ref*) { skip(); });
    skipButton_->setPosition(size.width / 2, size.height * 0.28f);
    addChild(engine::Menu::create({skipButton_}));
    // Needs bar_, countdown_ and barWidth_ already set; it fills in the countdown text before the
    // first tick.
    showProgress();
    return true;
}

// Length of the video in frames at the director's current interval: 5.0 s at 1/60 s gives 300. An
// interval of zero or less is replaced by 1/60, which avoids a division by zero.
unsigned RewardedVideoOverlay::framesToEnd() const {
    double frame = engine::Director::getInstance().getAnimationInterval();
    return static_cast<unsigned>(std::lround(kVideoSeconds / (frame > 0 ? frame : 1.0 / 60)));
}

void RewardedVideoOverlay::showProgress() {
    unsigned total = framesToEnd();
    // Capped because total - shown below is unsigned and would wrap if more frames were shown than
    // planned; it also keeps the bar within barWidth_.
    unsigned shown = std::min(getShownFrames(), total);
    float fraction = total > 0 ? static_cast<float>(shown) / static_cast<float>(total) : 1.0f;
    bar_->setContentSize({barWidth_ * fraction, kBarHeight});
    double frame = engine::Director::getInstance().getAnimationInterval();
    // Rounds up, so 299 frames left at 1/60 s still read 5 s. The tiny subtraction stops a
    // rounding error from lifting a whole number of seconds to the next one.
    int secondsLeft = static_cast<int>(std::ceil((total - shown) * frame - 1e-9));
    countdown_->setString("Reward in " + std::to_string(secondsLeft) + " s");
}

void RewardedVideoOverlay::tick(float /*dt*/) {
    showProgress();
    if (getShownFrames() >= framesToEnd()) {
        finish(true);
    }
}

void RewardedVideoOverlay::skip() {
    finish(false);
}

void RewardedVideoOverlay::finish(bool watched) {
    if (finished_) {
        return;
    }
    // Set before the callback and close(), so that an onExit() caused by either does not report a
    // second time.
    finished_ = true;
    if (ended_) {
        ended_(watched);
    }
    close();
}

void RewardedVideoOverlay::onExit() {
    // Taken away by anything but its own end (a scene change): the video was not watched.
    if (!finished_) {
        finished_ = true;
        if (ended_) {
            ended_(false);
        }
    }
    HostOverlay::onExit();
}

}  // namespace host
