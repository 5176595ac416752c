/*
 * Puts the level's map picture into a vertical scroll view and keeps scrolling within it. Offsets
 * run from 0, the map's bottom edge, down to minus the height that does not fit the view. init()
 * starts with content the size of the screen, which addMapPicture() then enlarges. GameManager
 * names the picture and is told to unlink the layer on exit and on destruction.
 */
#include "scenes/MapLayer.h"

#include <algorithm>

#include "battle/GameManager.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

MapLayer* MapLayer::create() {
    return engine::createAutoreleased<MapLayer>();
}

MapLayer::~MapLayer() {
    unlinkFromGame();
}

bool MapLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    const engine::Size viewSize = engine::Director::getInstance().getVisibleSize();
    levelMapHeight_ = viewSize.height;

    scrollView_ = engine::ScrollView::create(viewSize);
    scrollView_->setDirection(engine::ScrollView::Direction::Vertical);
    scrollView_->setPosition(0, 0);
    scrollView_->setContentSize(viewSize);
    addChild(scrollView_);

    addMapPicture();

    // The battle opens on the vertical middle of the map.
    const float hidden = scrollView_->getContentSize().height - viewSize.height;
    // A map 1500 high on a screen 1000 high hides 500, so it opens at -250.
    scrollView_->setContentOffset({0, hidden > 0 ? -hidden / 2 : 0});
    return true;
}

void MapLayer::addMapPicture() {
    const std::string name = GameManager::getInstance()->getCurrLevelInfo().levelBgimage;
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    // Without a frame the screen-sized content from init() stays, and there is nothing to scroll.
    if (!frame) {
        return;
    }
    const engine::Size viewSize = scrollView_->getViewSize();
    auto* map = engine::Sprite::createWithSpriteFrame(frame);
    scrollView_->addChild(map);
    levelMapHeight_ = map->getContentSize().height;
    map->setPosition(viewSize.width / 2, levelMapHeight_ / 2);
    // A map lower than the view still gets content as tall as the view.
    scrollView_->setContentSize({viewSize.width, std::max(levelMapHeight_, viewSize.height)});
}

void MapLayer::addSubLayer(engine::Node* layer) {
    if (scrollView_ && layer) {
        scrollView_->addChild(layer);
    }
}

engine::Vec2 MapLayer::getScrollViewOffset() const {
    return scrollView_ ? scrollView_->getContentOffset() : engine::Vec2();
}

float MapLayer::getMinScrollOffsetY() const {
    if (!scrollView_) {
        return 0;
    }
    const float hidden = scrollView_->getContentSize().height - scrollView_->getViewSize().height;
    return hidden > 0 ? -hidden : 0;
}

void MapLayer::setScrollViewOffset(const engine::Vec2& offset) {
    if (scrollView_) {
        // Sideways movement is dropped. With 500 hidden, a y of -700 becomes -500 and 30 becomes
        // 0.
        scrollView_->setContentOffset({0, std::clamp(offset.y, getMinScrollOffsetY(), 0.0f)});
    }
}

void MapLayer::onExit() {
    unlinkFromGame();
    Layer::onExit();
}

void MapLayer::unlinkFromGame() {
    GameManager::getInstance()->unlinkMapLayer(this);
}
