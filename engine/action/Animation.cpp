/*
 * Stores the frames, delay and loop count from which Animate picks its pictures.
 */
#include "engine/action/Animation.h"

namespace engine {

Animation* Animation::create() {
    return createWithSpriteFrames({}, 0, 1);
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, int loops) {
    return createAutoreleased<Animation>(frames, delayPerUnit, loops);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, int loops) {
    for (SpriteFrame* frame : frames) {
        addSpriteFrame(frame);
    }
    delayPerUnit_ = delayPerUnit;
    loops_ = loops;
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // Null is stored too, since skipping it would move later frames to earlier times.
    frames_.emplace_back(frame);
}

float Animation::getDuration() const {
    // Three frames at 0.5 s give 1.5 s; Animate multiplies this by the loops.
    return delayPerUnit_ * static_cast<float>(frames_.size());
}

}  // namespace engine
