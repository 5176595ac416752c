/*
 * Leads the player through four touches in a fixed order, counted by step_. A touch is converted
 * to map coordinates and tested against an area derived from GameManager's guide rectangle; a hit
 * sends a TowerGuide event with its step, moves the pointer on and, after the second step, swaps
 * the tip. A miss makes the click sound and changes nothing else. The fourth hit marks the
 * tutorial finished, sends CountDownGame and removes the layer. Drawing adds the map's scroll and
 * touch testing subtracts it, so the two have to be changed together.
 */
#include "ui/GuideLayer.h"

#include <algorithm>
#include <string>
#include "ui/SwallowingTouches.h"

#include "battle/FrameNaming.h"
#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "battle/TolvaSoundUtil.h"
#include "engine/action/Animate.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/base/Touch.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Sprite.h"
#include "util/TolvaCommentUtil.h"

namespace {

constexpr int kClickSound = 4;
constexpr float kHandMoveSeconds = 0.5f;
constexpr float kHandFrameSeconds = 0.5f;
constexpr int kHandFrameCount = 2;
constexpr int kUpgradeTipStep = 3;

// Built anew for loading and for unloading, so the language must not change in between, or another
// sheet than the loaded one would be removed.
std::string sheetPath() {
    return "themes/layer/guide/guide_" + TolvaCommentUtil::getLanguageType() + ".plist";
}

engine::Vec2 centreOf(const engine::Rect& rect) {
    return {rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2};
}

engine::Rect moved(const engine::Rect& rect, const engine::Vec2& by) {
    return {rect.origin.x + by.x, rect.origin.y + by.y, rect.size.width, rect.size.height};
}

// The smallest rectangle around both, gap included: spans of 0 to 10 and 20 to 30 give 0 to 30.
engine::Rect unionOf(const engine::Rect& a, const engine::Rect& b) {
    const float minX = std::min(a.getMinX(), b.getMinX());
    const float minY = std::min(a.getMinY(), b.getMinY());
    const float maxX = std::max(a.getMaxX(), b.getMaxX());
    const float maxY = std::max(a.getMaxY(), b.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

GuideLayer* GuideLayer::create() {
    return engine::createAutoreleased<GuideLayer>();
}

bool GuideLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    visibleSize_ = engine::Director::getInstance().getVisibleSize();
    step_ = 1;

    listenSwallowingTouches(this);

    // The circle, hand and tip are made from this sheet's frames, so it is loaded before either
    // update.
    preLoadSource();
    updateClickUI();
    updateTipUI();
    return true;
}

void GuideLayer::preLoadSource() {
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheetPath());
}

void GuideLayer::unLoadSource() {
    engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(sheetPath());
    // The frames go first, because a texture still held by a cached frame counts as used and would
    // stay.
    engine::TextureCache::getInstance().removeUnusedTextures();
}

// Steps 1 and 3 touch the spot itself and get no offset. Step 2 lies up and to the left of it, the
// last step straight above it.
engine::Vec2 GuideLayer::pointerOffsetForStep(int step) {
    if (step == 2) {
        return {-kBuildButtonOffset, kBuildButtonOffset};
    }
    if (step == kLastStep) {
        return {0, kUpgradeButtonRaise};
    }
    return {};
}

engine::Rect GuideLayer::hitAreaForStep(const engine::Rect& rect, int step) {
    return moved(rect, pointerOffsetForStep(step));
}

// Starts with the bare rectangle, which is step 1. For a spot of 60 by 60 at (100, 100), step 2
// reaches left to 41.2 and step 4 up to 244, so the result starts at (41.2, 100) and measures
// 118.8 by 144.
engine::Rect GuideLayer::allHitAreas(const engine::Rect& rect) {
    engine::Rect area = rect;
    for (int step = 2; step <= kLastStep; ++step) {
        area = unionOf(area, hitAreaForStep(rect, step));
    }
    return area;
}

void GuideLayer::updateClickUI() {
    GameManager* game = GameManager::getInstance();
    engine::Vec2 c = centreOf(game->getGuideTowerRect());
    // A centre at or below zero is taken as no guide spot, and nothing is drawn. The test comes
    // before the scroll is added, because a scrolled spot may well have a negative position.
    if (c.x <= 0 || c.y <= 0) {
        return;
    }
    c = c + game->getMapScrollOffset() + pointerOffsetForStep(step_);

    if (!circle_) {
        circle_ = engine::Sprite::createWithSpriteFrameName("guide_circle.png");
        addChild(circle_);
    }
    circle_->setPosition(c);

    // Later steps keep the hand of the first call and only send it gliding to the new target,
    // while the circle jumps there at once.
    if (hand_) {
        const engine::Size& size = hand_->getContentSize();
        hand_->runAction(engine::MoveTo::create(
            kHandMoveSeconds, {c.x + 0.2f * size.width, c.y - 0.42f * size.height}));
        return;
    }
    hand_ = engine::Sprite::createWithSpriteFrameName("guide_click_1.png");
    const engine::Size& size = hand_->getContentSize();
    // The hand starts one full size to the right of and below the target, then closes in. With a
    // hand of 100 by 100 and a target at (300, 200) it goes from (400, 100) to (320, 158).
    hand_->setPosition(c.x + size.width, c.y - size.height);
    addChild(hand_);
    hand_->runAction(engine::Sequence::create(
        engine::MoveTo::create(kHandMoveSeconds,
                               {c.x + 0.2f * size.width, c.y - 0.42f * size.height}),
        engine::RepeatForever::create(engine::FrameAnimation::animate(
            FrameNaming::animationFrameNames("guide_click", kHandFrameCount), kHandFrameSeconds,
            1))));
}

// The old tip is removed before its pointer is overwritten, so there is one tip at a time. Only
// step 3 shows the upgrade tip as this is called: at the start and after step 2.
void GuideLayer::updateTipUI() {
    if (tip_) {
        tip_->stopAllActions();
        removeChild(tip_, true);
        tip_ = nullptr;
    }
    tip_ = engine::Sprite::createWithSpriteFrameName(
        step_ == kUpgradeTipStep ? "guide_upgrade_tip.png" : "guide_build_tip.png");
    tip_->setPosition(0.7f * visibleSize_.width, 0.5f * visibleSize_.height);
    addChild(tip_);
}

// Returns true on each path, hit or miss, so the touch is claimed and does not go on to the battle
// below.
bool GuideLayer::onTouchBegan(engine::Touch* touch) {
    TolvaSoundUtil::playSound(kClickSound);
    if (step_ == kFinishedStep) {
        return true;
    }
    GameManager* game = GameManager::getInstance();
    const engine::Rect rect = game->getGuideTowerRect();
    // The guide rectangle is in map coordinates. With the map scrolled by -120, a touch at x 500
    // is tested at x 620.
    const engine::Vec2 point = touch->getLocation() - game->getMapScrollOffset();
    if (!hitAreaForStep(rect, step_).containsPoint(point)) {
        return true;
    }

    // The copy ties what follows the event to the step that was hit, whatever the event's
    // receivers do meanwhile.
    const int hitStep = step_;
    sendTowerGuide(rect, hitStep);
    if (hitStep == kLastStep) {
        finish();
        return true;
    }
    step_ = hitStep + 1;
    updateClickUI();
    // The tip's picture differs only between steps 2 and 3, so the other steps leave it alone.
    if (hitStep == 2) {
        updateTipUI();
    }
    return true;
}

void GuideLayer::onTouchMoved(engine::Touch* /*touch*/) {}

void GuideLayer::onTouchEnded(engine::Touch* /*touch*/) {}

void GuideLayer::onExit() {
    unLoadSource();
    Layer::onExit();
}

void GuideLayer::sendTowerGuide(const engine::Rect& rect, int step) const {
    GameEvents::send(GameEvents::TowerGuide{rect, step});
}

void GuideLayer::finish() {
    // Set before the event and the removal, so that a touch still delivered to this layer ends
    // after the click sound. The removal comes last, as it may destroy the layer.
    step_ = kFinishedStep;
    GameEvents::send(GameEvents::CountDownGame{});
    removeFromParentAndCleanup(true);
}
