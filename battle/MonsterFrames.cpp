/*
 * Builds lists of numbered picture names and turns such lists into timed animations through the
 * shared frame cache.
 */
#include "battle/MonsterFrames.h"

#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/assets/SpriteFrameCache.h"

std::vector<std::string> MonsterFrames::numberedNames(const std::string& prefix, int first,
                                                      int last, const std::string& suffix) {
    std::vector<std::string> names;
    // Numbers are not padded: "a", 1, 3 gives a1.png, a2.png, a3.png. If last is below first, the
    // list is empty.
    for (int number = first; number <= last; ++number) {
        names.push_back(prefix + std::to_string(number) + suffix);
    }
    return names;
}

engine::Animate* MonsterFrames::animate(const std::vector<std::string>& frameNames,
                                        float delayPerFrame, int loops) {
    std::vector<engine::SpriteFrame*> frames;
    auto& cache = engine::SpriteFrameCache::getInstance();
    for (const std::string& name : frameNames) {
        // Quietly: every step of a walk or a skill would log the same missing picture again.
        frames.push_back(cache.findSpriteFrame(name));
    }
    auto* animation = engine::Animation::createWithSpriteFrames(frames, delayPerFrame, loops);
    return engine::Animate::create(animation);
}
