/*
 * Links the layer's lifetime to BulletManager: leaving the scene and destruction both unlink it,
 * so addBullet is not left with a departed layer.
 */
#include "battle/BulletLayer.h"

#include "battle/BulletManager.h"

BulletLayer* BulletLayer::create() {
    return engine::createAutoreleased<BulletLayer>();
}

bool BulletLayer::init() {
    return Layer::init();
}

void BulletLayer::onExit() {
    unlinkFromManager();
    Layer::onExit();
}

BulletLayer::~BulletLayer() {
    unlinkFromManager();
}

void BulletLayer::unlinkFromManager() {
    BulletManager::getInstance()->unlinkBulletLayer(this);
}
