/*
 * Converts points on the map into touches on the screen. A tap on a map point first drags the map,
 * starting from a free spot so that the drag does not begin on a building spot or tower, and then
 * touches the place where the point has ended up. A screen position is the map position plus the
 * scroll offset, which is read anew because each drag can change it.
 */
#include "tools/bot/MapTouches.h"

#include "battle/GameManager.h"
#include "battle/TowerBase.h"
#include "battle/TowerManager.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"

namespace {

constexpr int kTouchId = 0;

engine::EventDispatcher& dispatcher() {
    return engine::Director::getInstance().getEventDispatcher();
}

bool isFreeMapPoint(const engine::Vec2& map) {
    for (const engine::Rect& spot : GameManager::getInstance()->getTowerRectVec()) {
        if (spot.containsPoint(map)) {
            return false;
        }
    }
    for (const auto& tower : TowerManager::getInstance()->getTowerVec()) {
        if (tower->getBoundingBox().containsPoint(map)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Tries points 21 apart at half height, from x = 50 up to 995, subtracting the scroll offset to
// test each in map coordinates. If all are taken, the fixed point is returned untested.
engine::Vec2 MapTouches::freeScreenPoint() {
    const engine::Vec2 offset = GameManager::getInstance()->getMapScrollOffset();
    const float middle = engine::Director::getInstance().getVisibleSize().height / 2;
    for (float x = 50; x < 1000; x += 21) {
        const engine::Vec2 screenPoint(x, middle);
        if (isFreeMapPoint(screenPoint - offset)) {
            return screenPoint;
        }
    }
    return {512, middle};
}

void MapTouches::dragMap(float deltaY) {
    const engine::Vec2 start = freeScreenPoint();
    constexpr int kMoves = 8;
    dispatcher().dispatchTouchBegan(kTouchId, start);
    for (int i = 1; i <= kMoves; ++i) {
        // Each move is measured from the start, not from the previous move: a drag of 80 passes
        // through 10, 20 and so on up to 80.
        dispatcher().dispatchTouchMoved(
            kTouchId, start + engine::Vec2(0, deltaY * static_cast<float>(i) / kMoves));
    }
    dispatcher().dispatchTouchEnded(kTouchId, start + engine::Vec2(0, deltaY));
}

engine::Vec2 MapTouches::bringIntoView(const engine::Vec2& mapPoint) {
    const float viewHeight = engine::Director::getInstance().getVisibleSize().height;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const float screenY = mapPoint.y + GameManager::getInstance()->getMapScrollOffset().y;
        if (screenY > kHudBand && screenY < viewHeight - kHudBand) {
            break;
        }
        // With a view 1536 high, a point at 1500 lies in the upper HUD band and asks for a drag of
        // -732 towards the middle. After four drags the loop gives up, and the point's current
        // position is returned even if it is still outside the band.
        dragMap(viewHeight / 2 - screenY);
    }
    return mapPoint + GameManager::getInstance()->getMapScrollOffset();
}

void MapTouches::tapMapPoint(const engine::Vec2& mapPoint) {
    tapScreenPoint(bringIntoView(mapPoint));
}

void MapTouches::tapScreenPoint(const engine::Vec2& screenPoint) {
    dispatcher().dispatchTouchBegan(kTouchId, screenPoint);
    dispatcher().dispatchTouchEnded(kTouchId, screenPoint);
}
