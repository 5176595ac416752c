/*
 * Builds frame animations on first request and shares them between the actions made from them. The
 * cache is keyed by base name, and under each name a short list is searched for the same count,
 * delay and loops.
 */
#include "battle/LevelAnimations.h"

#include "battle/FrameNaming.h"
#include "engine/action/Animate.h"
#include "engine/scene/FrameAnimation.h"

engine::Animate* LevelAnimations::animate(const std::string& base, int count, float delayPerFrame,
                                          int loops) {
    return engine::Animate::create(find(base, count, delayPerFrame, loops));
}

engine::Animation* LevelAnimations::find(const std::string& base, int count, float delayPerFrame,
                                         int loops) {
    std::vector<Entry>& entries = byBase_[base];
    for (const Entry& entry : entries) {
        // The delay is compared exactly, so even a tiny difference makes another variant.
        if (entry.count == count && entry.delayPerFrame == delayPerFrame && entry.loops == loops) {
            return entry.animation.get();
        }
    }
    engine::Animation* animation = engine::FrameAnimation::animation(
        FrameNaming::animationFrameNames(base, count), delayPerFrame, loops);
    // A delay taken from a timer's elapsed time may differ from shot to shot; those are not kept.
    if (entries.size() < kVariantsKept) {
        // Once a name has eight variants the first eight stay, and any other is built anew on each
        // request.
        entries.push_back({count, delayPerFrame, loops, animation});
    }
    return animation;
}

std::size_t LevelAnimations::size() const {
    std::size_t count = 0;
    for (const auto& [base, entries] : byBase_) {
        count += entries.size();
    }
    return count;
}
