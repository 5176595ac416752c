#pragma once

#include "engine/core/Geometry.h"

namespace engine {

// The two control points and the end point of a cubic Bezier curve that starts at the node.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

}  // namespace engine
