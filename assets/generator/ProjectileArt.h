#pragma once

#include "engine/assets/Image.h"
#include "engine/core/Geometry.h"

namespace assetgen {

// What towers shoot and what a hit looks like, by tower kind. Flying bullets point to the left
// (the game turns them by 180 degrees plus their heading); the thunder beam stands upright and
// is stretched by the game from the tower to its target.
class ProjectileArt {
public:
    static engine::Size bulletSize(int towerType);
    static engine::Size hitSize(int towerType);
    static engine::Image bullet(int towerType, int grade, int index, int count);
    static engine::Image hit(int towerType, int grade, int index, int count);
};

}  // namespace assetgen
