/*
 * Builds a full-screen shaded layer with a tip picture and an OK button, plus an animated hand for
 * one kind of tip. Creation stores the kind, loads the sprite sheet named after it, then makes the
 * sprites from that sheet's frames. The layer then waits for toOK, which announces the count-down
 * and removes it. Leaving the scene unloads the sheet, and its path is derived from the stored
 * kind once more.
 */
#include "ui/PromptLayer.h"

#include <algorithm>
#include <string>

#include "battle/FrameNaming.h"
#include "battle/GameEvents.h"
#include "battle/TolvaSoundUtil.h"
#include "engine/action/Animate.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "util/TolvaCommentUtil.h"

namespace {

constexpr int kClickSound = 4;
constexpr engine::Color4B kShade{0, 0, 0, 100};
constexpr float kHandWaitSeconds = 1.0f;
constexpr float kHandFrameSeconds = 0.5f;
constexpr int kHandFrameCount = 2;

}  // namespace

PromptLayer* PromptLayer::create(int promptType) {
    auto* layer = new PromptLayer();
    if (!layer->initWithPromptType(promptType)) {
        // The layer holds only the reference from new here, so release frees it; on success that
        // reference goes to the autorelease pool instead.
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool PromptLayer::initWithPromptType(int promptType) {
    engine::Director& director = engine::Director::getInstance();
    visibleSize_ = director.getVisibleSize();
    if (!LayerColor::init(kShade, visibleSize_.width, visibleSize_.height)) {
        return false;
    }
    setPromptType(promptType);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claims whatever touch reaches the layer; the menu, a child drawn in front, gets its touches
    // first, so OK still works.
    listener->onTouchBegan = [](engine::Touch*) { return true; };
    director.getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);

    preLoadSource();
    createTipUI();
    return true;
}

// Computed afresh on each call, so type and language must be the same at unloading as at loading,
// or another sheet's frames would be removed.
std::string PromptLayer::sheetPath() const {
    return "themes/layer/prompt/prompt_" + std::to_string(promptType_) + "_" +
           TolvaCommentUtil::getLanguageType() + ".plist";
}

void PromptLayer::preLoadSource() {
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheetPath());
}

void PromptLayer::unLoadSource() {
    engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(sheetPath());
    engine::TextureCache::getInstance().removeUnusedTextures();
}

void PromptLayer::createTipUI() {
    panel_ = engine::Sprite::createWithSpriteFrameName("prompt_bg.png");
    panel_->setPosition(visibleSize_.width / 2, 0.55f * visibleSize_.height);
    addChild(panel_);

    okButton_ = engine::MenuItemSprite::create(
        engine::Sprite::createWithSpriteFrameName("prompt_ok.png"),
        engine::Sprite::createWithSpriteFrameName("prompt_ok_on.png"),
        [this](engine::Ref* sender) { toOK(sender); });
    const float buttonHeight = okButton_->getContentSize().height;
    // With a screen 640 high, a panel 400 high and a button 80 high this is 352 - 200 - 16 = 136,
    // which stands; a panel 600 high gives 36, which is raised to 80 below.
    const float belowPanel =
        panel_->getPositionY() - 0.5f * panel_->getContentSize().height - 0.2f * buttonHeight;
    // Never lower than its own height, so it stays on a short screen.
    okButton_->setPosition(visibleSize_.width / 2, std::max(belowPanel, buttonHeight));
    auto* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    menu->addChild(okButton_);
    addChild(menu);

    if (promptType_ != kHandPromptType) {
        return;
    }
    hand_ = engine::Sprite::createWithSpriteFrameName("prompt_click_1.png");
    const engine::Size& size = hand_->getContentSize();
    hand_->setPosition(0.6f * size.width, 0.6f * size.height);
    addChild(hand_);
    // Moving to its own position keeps the hand still for one second, a plain wait before the
    // frame loop.
    hand_->runAction(engine::Sequence::create(
        engine::MoveTo::create(kHandWaitSeconds, hand_->getPosition()),
        engine::RepeatForever::create(engine::FrameAnimation::animate(
            FrameNaming::animationFrameNames("prompt_click", kHandFrameCount), kHandFrameSeconds,
            1))));
}

void PromptLayer::toOK(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    GameEvents::send(GameEvents::CountDownGame{});
    // Last, because removal can destroy the layer; no member may be touched after it.
    removeFromParentAndCleanup(true);
}

void PromptLayer::onExit() {
    unLoadSource();
    LayerColor::onExit();
}
