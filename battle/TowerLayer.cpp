/*
 * Draws a mark on each building spot when the layer is set up, and cuts the tower manager's link
 * to the layer when it leaves the stage or is destroyed.
 */
#include "battle/TowerLayer.h"

#include "battle/GameManager.h"
#include "battle/TowerBase.h"
#include "battle/TowerManager.h"
#include "engine/scene/Sprite.h"

TowerLayer* TowerLayer::create() {
    return engine::createAutoreleased<TowerLayer>();
}

bool TowerLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    addTowerTarget();
    return true;
}

void TowerLayer::addTowerTarget() {
    for (const engine::Rect& spot : GameManager::getInstance()->getTowerRectVec()) {
        auto* mark = engine::Sprite::createWithSpriteFrameName("home_tower_target.png");
        const float width = mark->getContentSize().width;
        // A mark 42 wide is scaled by 2; one without a width keeps its scale, which avoids
        // dividing by zero.
        if (width > 0) {
            mark->setScale(kSpotMarkWidth / width);
        }
        mark->setPosition(spot.origin.x + spot.size.width * 0.5f,
                          spot.origin.y + spot.size.height * 0.5f + TowerBase::kSpotRaise);
        addChild(mark);
    }
}

void TowerLayer::onExit() {
    unlinkFromManager();
    Layer::onExit();
}

TowerLayer::~TowerLayer() {
    // Covers a layer that is destroyed without onExit having run.
    unlinkFromManager();
}

void TowerLayer::unlinkFromManager() {
    TowerManager::getInstance()->unlinkTowerLayer(this);
}
