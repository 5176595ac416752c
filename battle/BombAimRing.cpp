/*
 * Draws a tinted range ring that follows the hover location while a bomb is being aimed. init
 * builds the ring hidden and schedules follow, which on each run asks GameManager whether to show
 * it and how large.
 */
#include "battle/BombAimRing.h"

#include "battle/GameManager.h"
#include "engine/base/Director.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr engine::Color3B kAimColour{255, 96, 64};

}  // namespace

BombAimRing* BombAimRing::create() {
    return engine::createAutoreleased<BombAimRing>();
}

bool BombAimRing::init() {
    if (!Node::init()) {
        return false;
    }
    ring_ = engine::Sprite::createWithSpriteFrameName("home_tower_range.png");
    ring_->setColor(kAimColour);
    ring_->setVisible(false);
    addChild(ring_);
    schedule([this](float /*dt*/) { follow(engine::Director::getInstance().getHoverLocation()); },
             0, "followPointer");
    return true;
}

void BombAimRing::follow(const std::optional<engine::Vec2>& pointer) {
    GameManager* game = GameManager::getInstance();
    const bool aimed = game->getIsBombBeingAimed() && pointer.has_value();
    ring_->setVisible(aimed);
    if (!aimed) {
        return;
    }
    const float width = ring_->getContentSize().width;
    if (width > 0) {
        // The reach is a radius, so it is divided by half the picture's width: 80 with a picture
        // 200 wide gives a scale of 0.8.
        ring_->setScale(static_cast<float>(game->getCurrLevelBombHurtRange()) / (width * 0.5f));
    }
    // The pointer is in screen points; taking off the scroll offset gives the place on the map.
    ring_->setPosition(*pointer - game->getMapScrollOffset());
}

bool BombAimRing::isShown() const {
    return ring_->isVisible();
}
