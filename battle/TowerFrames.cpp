/*
 * Builds sprites and animations from a base name and a frame count, leaving the names to
 * FrameNaming and MonsterFrames, and plays one-shot effects that clean up after themselves.
 */
#include "battle/TowerFrames.h"

#include "battle/FrameNaming.h"
#include "battle/MonsterFrames.h"
#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/Sequence.h"
#include "engine/scene/Sprite.h"

engine::Sprite* TowerFrames::firstFrameSprite(const std::string& base, int count) {
    return engine::Sprite::createWithSpriteFrameName(FrameNaming::firstFrameName(base, count));
}

engine::Animate* TowerFrames::animate(const std::string& base, int count, float delayPerFrame,
                                      int loops) {
    // Frames 1 to count only: without a count the animation is empty, not the still picture.
    return MonsterFrames::animate(MonsterFrames::numberedNames(base + "_", 1, count), delayPerFrame,
                                  loops);
}

void TowerFrames::playEffectAt(engine::Node* parent, const std::string& base, int count,
                               const engine::Vec2& spot, float delayPerFrame) {
    if (!parent) {
        return;
    }
    auto* effect = engine::Sprite::createWithSpriteFrameName(FrameNaming::frameName(base, 1));
    // The lift is 8% of the picture's height, so an effect 50 high sits 4 points above the spot.
    effect->setPosition(spot.x, spot.y + effect->getContentSize().height * 0.08f);
    parent->addChild(effect);
    // Removal comes last in the sequence, so the effect stays on its parent until its frames have
    // played. It runs the action itself, so the captured pointer is still valid then.
    effect->runAction(engine::Sequence::create(
        animate(base, count, delayPerFrame, 1),
        engine::CallFunc::create([effect] { effect->removeFromParentAndCleanup(true); })));
}
