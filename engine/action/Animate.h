#pragma once

#include <cstddef>

#include "engine/action/ActionInterval.h"
#include "engine/action/Animation.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/core/RefPtr.h"

namespace engine {

class Sprite;

// Plays a frame animation on a sprite: frame k of each loop shows from k times the delay per
// frame on, and a finite animation ends on its last frame (or, when the animation asks for it,
// gives the sprite back the picture it had before). An endless animation never ends by itself.
// On a node that is not a sprite the time passes and nothing is shown. Whether it is endless is
// read from the animation when the action is made, as its duration is; its pictures and delay are
// read again whenever the picture is due to change.
// Final, so that a caller holding an Animate steps its endless frames without a virtual call.
class Animate final : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    // Inline: an endless animation steps every frame of every walking monster, and most frames
    // keep the picture.
    double advance(double dt) override {
        if (!endless_) {
            return ActionInterval::advance(dt);
        }
        endlessElapsed_ += dt;
        if (!isPictureKnownAt(endlessElapsed_)) {
            showFrameAt(endlessElapsed_);
        }
        return 0;
    }
    void update(double t) override;
    Animate* clone() const override;

    Animation* getAnimation() const { return animation_.get(); }

    Animate() = default;

private:
    // Most frames show the picture they showed before; those are known without reading the
    // animation. Slots only grow with the time, so the one shown holds from when it was found
    // until the next one's start.
    bool isPictureKnownAt(double seconds) const {
        return anyShown_ && seconds >= pictureFoundAt_ && seconds < nextPictureAt_;
    }
    void showFrameAt(double seconds);
    void showFrame(std::size_t index);

    // Below this many seconds of a run, kSlotSafety is far above the rounding of a slot's
    // start time.
    static constexpr double kLongestPredictedRun = 1e6;
    static constexpr double kSlotSafety = 1e-9;

    RefPtr<Animation> animation_;
    // Whether the animation plays without end, as it was when this action was made.
    bool endless_ = false;
    // Observed: the action manager holds the node while this runs.
    Sprite* sprite_ = nullptr;
    RefPtr<SpriteFrame> originalFrame_;
    double endlessElapsed_ = 0;
    // The picture shown was found for the time pictureFoundAt_ and holds at least until
    // nextPictureAt_.
    double pictureFoundAt_ = 0;
    double nextPictureAt_ = 0;
    std::size_t shownIndex_ = 0;
    bool anyShown_ = false;
};

}  // namespace engine
