/*
 * Turns picture names into sprites and animate actions. Names come from FrameNaming, pictures from
 * the sprite-frame cache, and animate builds the action that animateNumbered and playEffectAt rely
 * on. playEffectAt also places its sprite and has it remove itself when the frames have run.
 */
#include "battle/FrameAnimation.h"

#include "battle/FrameNaming.h"
#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/action/CallFunc.h"
#include "engine/action/Sequence.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

namespace {

// A fraction of the picture's own height: a picture 100 high aimed at y 200 is placed at y 208.
constexpr float kEffectRaise = 0.08f;

}  // namespace

engine::Sprite* FrameAnimation::firstFrameSprite(const std::string& base, int count) {
    return engine::Sprite::createWithSpriteFrameName(FrameNaming::firstFrameName(base, count));
}

engine::Animate* FrameAnimation::animate(const std::vector<std::string>& frameNames,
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

engine::Animate* FrameAnimation::animateNumbered(const std::string& base, int count,
                                                 float delayPerFrame, int loops) {
    return animate(FrameNaming::numberedNames(base + "_", 1, count), delayPerFrame, loops);
}

void FrameAnimation::playEffectAt(engine::Node* parent, const std::string& base, int count,
                                  const engine::Vec2& spot, float delayPerFrame) {
    if (!parent) {
        return;
    }
    // Asks for frame 1 whatever the count, unlike firstFrameSprite, which falls back to the still
    // picture.
    auto* effect = engine::Sprite::createWithSpriteFrameName(FrameNaming::frameName(base, 1));
    effect->setPosition(spot.x, spot.y + effect->getContentSize().height * kEffectRaise);
    parent->addChild(effect);
    // The frames play for one loop because the removal comes after them in the sequence; an
    // endless loop would keep it from being reached.
    effect->runAction(engine::Sequence::create(
        animateNumbered(base, count, delayPerFrame, 1),
        engine::CallFunc::create([effect] { effect->removeFromParentAndCleanup(true); })));
}
