#pragma once

#include <vector>

#include "engine/core/Geometry.h"

// Measures on the monsters' paths that tell a building spot's worth.
class PathGeometry {
public:
    // Points along every path, a monster's step (14 points) apart.
    static std::vector<engine::Vec2> samples(const std::vector<std::vector<engine::Vec2>>& paths);
    // The point halfway along a path's length; the origin for an empty path.
    static engine::Vec2 middleOf(const std::vector<engine::Vec2>& path);
    // The share of a path's length that lies ahead of the point of the path nearest `point`:
    // 1 at its start, 0 at its end (and for an empty path).
    static float shareLeft(const std::vector<engine::Vec2>& path, const engine::Vec2& point);
    // How many of `samples` lie within `range` of `centre`.
    static int reach(const engine::Vec2& centre, float range,
                     const std::vector<engine::Vec2>& samples);
};
