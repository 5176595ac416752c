#pragma once

#include "battle/MapScroll.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Node;
class ScrollView;
}  // namespace engine

// The battle map: a vertical scroll view over the level's map picture, carrying the layers that
// scroll with it (towers, monsters, bullets, tower menus). The battle opens on the middle of a
// map taller than the screen.
class MapLayer : public engine::Layer, public MapScroll {
public:
    static MapLayer* create();
    bool init() override;

    void addSubLayer(engine::Node* layer);
    // (0, 0) when there is no scroll view.
    engine::Vec2 getScrollViewOffset() const override;
    // Scrolls at once, within the map's bounds.
    void setScrollViewOffset(const engine::Vec2& offset);
    // The lowest content offset: the map's top edge at the top of the screen.
    float getMinScrollOffsetY() const;

    virtual float getLevelMapHeight() const { return levelMapHeight_; }
    virtual void setLevelMapHeight(float height) { levelMapHeight_ = height; }

    engine::ScrollView* getScrollView() const { return scrollView_; }

    void onExit() override;

    MapLayer() = default;

protected:
    ~MapLayer() override;

private:
    void addMapPicture();
    void unlinkFromGame();

    engine::ScrollView* scrollView_ = nullptr;  // a child
    float levelMapHeight_ = 0;
};
