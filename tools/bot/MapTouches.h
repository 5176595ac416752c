#pragma once

#include "engine/core/Geometry.h"

// Touches on the battle's map, as a player makes them: the map is dragged, away from spots,
// towers and the HUD, until the point lies in the middle band of the screen; then it is tapped.
// The touches go through the director's event dispatcher, in screen points.
class MapTouches {
public:
    // How far from the top and bottom of the screen the HUD's bars and buttons reach.
    static constexpr float kHudBand = 190;

    // A point in the middle band of the screen over neither a spot nor a tower.
    static engine::Vec2 freeScreenPoint();
    static void dragMap(float deltaY);
    // Drags the map until a point given in map coordinates lies in the middle band; where it
    // is then on the screen.
    static engine::Vec2 bringIntoView(const engine::Vec2& mapPoint);
    // Taps a point given in map coordinates, dragging it into reach first.
    static void tapMapPoint(const engine::Vec2& mapPoint);
    static void tapScreenPoint(const engine::Vec2& screenPoint);
};
