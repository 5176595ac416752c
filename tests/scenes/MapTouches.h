#pragma once

#include "battle/GameManager.h"
#include "battle/TowerBase.h"
#include "battle/TowerManager.h"
#include "engine/base/Director.h"
#include "engine/core/Geometry.h"
#include "engine/testing/Harness.h"

// Touches on the battle's map, as a player makes them: the map is dragged, away from spots,
// towers and the HUD, until the point lies in the middle band of the screen; then it is tapped.
namespace MapTouches {

// How far from the top and bottom of the screen the HUD's bars and buttons reach.
inline constexpr float kHudBand = 190;

// A point in the middle band of the screen over neither a spot nor a tower.
inline engine::Vec2 freeScreenPoint() {
    GameManager* game = GameManager::getInstance();
    const engine::Vec2 offset = game->getMapScrollOffset();
    const float middle = engine::Director::getInstance().getVisibleSize().height / 2;
    for (float x = 50; x < 1000; x += 21) {
        const engine::Vec2 screenPoint(x, middle);
        const engine::Vec2 map = screenPoint - offset;
        bool free = true;
        for (const engine::Rect& spot : game->getTowerRectVec()) {
            free = free && !spot.containsPoint(map);
        }
        for (const auto& tower : TowerManager::getInstance()->getTowerVec()) {
            free = free && !tower->getBoundingBox().containsPoint(map);
        }
        if (free) {
            return screenPoint;
        }
    }
    return {512, middle};
}

inline void dragMap(engine::testing::Harness& harness, float deltaY) {
    const engine::Vec2 start = freeScreenPoint();
    constexpr int kMoves = 8;
    harness.touchDown(start);
    for (int i = 1; i <= kMoves; ++i) {
        harness.touchMove(start + engine::Vec2(0, deltaY * static_cast<float>(i) / kMoves));
    }
    harness.touchUp(start + engine::Vec2(0, deltaY));
}

inline void tapMapPoint(engine::testing::Harness& harness, const engine::Vec2& mapPoint) {
    const float viewHeight = engine::Director::getInstance().getVisibleSize().height;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const float screenY = mapPoint.y + GameManager::getInstance()->getMapScrollOffset().y;
        if (screenY > kHudBand && screenY < viewHeight - kHudBand) {
            break;
        }
        dragMap(harness, viewHeight / 2 - screenY);
    }
    harness.tap(mapPoint + GameManager::getInstance()->getMapScrollOffset());
}

}  // namespace MapTouches
