#include "engine/action/Animate.h"

#include <cmath>

#include "engine/scene/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    return createAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) {
        return false;
    }
    animation_ = animation;
    endless_ = animation->isEndless();
    int loops = endless_ ? 1 : animation->getLoops();
    setDuration(animation->getDuration() * static_cast<float>(loops));
    return true;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    originalFrame_ = sprite_ ? sprite_->getSpriteFrame() : nullptr;
    endlessElapsed_ = 0;
    pictureFoundAt_ = 0;
    nextPictureAt_ = 0;
    anyShown_ = false;
}

void Animate::stop() {
    if (sprite_ && animation_->getRestoreOriginalFrame()) {
        sprite_->setSpriteFrame(originalFrame_.get());
    }
    sprite_ = nullptr;
    originalFrame_ = nullptr;
    ActionInterval::stop();
}

bool Animate::isDone() const {
    return !endless_ && ActionInterval::isDone();
}

void Animate::update(double t) {
    const double seconds = t * getDuration();
    if (t < 1.0 && isPictureKnownAt(seconds)) {
        return;
    }
    std::size_t count = animation_->getFrameCount();
    if (t >= 1.0 && count > 0 && !endless_) {
        showFrame(count - 1);
        return;
    }
    showFrameAt(seconds);
}

void Animate::showFrameAt(double seconds) {
    nextPictureAt_ = 0;
    std::size_t count = animation_->getFrameCount();
    if (count == 0) {
        return;
    }
    double delay = animation_->getDelayPerUnit();
    if (delay <= 0) {
        showFrame(count - 1);
        return;
    }
    // Whole and never negative, so the remainder is exact in integers; a floating remainder costs
    // more the longer an endless animation has run.
    const auto slot = static_cast<unsigned long long>(std::floor((seconds + kTimeMargin) / delay));
    showFrame(static_cast<std::size_t>(slot % count));
    if (seconds < kLongestPredictedRun) {
        // Short of the next slot's start by far more than the rounding of the division above, so
        // that every time before this one gives this slot.
        pictureFoundAt_ = seconds;
        nextPictureAt_ = static_cast<double>(slot + 1) * delay - kTimeMargin - kSlotSafety;
    }
}

void Animate::showFrame(std::size_t index) {
    if (!sprite_ || (anyShown_ && index == shownIndex_)) {
        return;
    }
    anyShown_ = true;
    shownIndex_ = index;
    sprite_->setSpriteFrame(animation_->getFrames()[index].get());
}

Animate* Animate::clone() const {
    return create(animation_.get());
}

}  // namespace engine
