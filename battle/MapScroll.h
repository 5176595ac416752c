#pragma once

#include "engine/core/Geometry.h"

// How far the battle map is scrolled: a screen position minus this offset is a map position.
class MapScroll {
public:
    virtual engine::Vec2 getScrollViewOffset() const = 0;

protected:
    ~MapScroll() = default;
};
