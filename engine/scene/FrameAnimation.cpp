/*
 * Looks up frame names in the shared sprite frame cache, gathers the results in order into an
 * Animation, and wraps that in an Animate for a node to run. One-shot effects take the same path
 * on a temporary sprite that removes itself afterwards.
 */
#include "engine/scene/FrameAnimation.h"

#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/action/CallFunc.h"
#include "engine/action/Sequence.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

namespace engine {

Animate* FrameAnimation::animate(const std::vector<std::string>& frameNames, float delayPerFrame,
                                 int loops) {
    return Animate::create(animation(frameNames, delayPerFrame, loops));
}

Animation* FrameAnimation::animation(const std::vector<std::string>& frameNames,
                                     float delayPerFrame, int loops) {
    std::vector<SpriteFrame*> frames;
    auto& cache = SpriteFrameCache::getInstance();
    for (const std::string& name : frameNames) {
        // Quietly: every step of a walk or a skill would log the same missing picture again.
        frames.push_back(cache.findSpriteFrame(name));
    }
    return Animation::createWithSpriteFrames(frames, delayPerFrame, loops);
}

void FrameAnimation::playOnceAt(Node* parent, const std::vector<std::string>& frameNames,
                                const Vec2& spot, float delayPerFrame, float raise) {
    if (!parent || frameNames.empty()) {
        return;
    }
    auto* effect = Sprite::createWithSpriteFrameName(frameNames.front());
    // With a picture 80 high and a raise of 0.5, the sprite is placed 40 above the spot.
    effect->setPosition(spot.x, spot.y + effect->getContentSize().height * raise);
    parent->addChild(effect);
    // Removal is the sequence's second step, so it waits for the single pass to finish; a negative
    // loop count here would never reach it.
    effect->runAction(
        Sequence::create(animate(frameNames, delayPerFrame, 1),
                         CallFunc::create([effect] { effect->removeFromParentAndCleanup(true); })));
}

}  // namespace engine
