#pragma once

#include "assets/generator/GameContent.h"
#include "engine/assets/Image.h"
#include "engine/core/Geometry.h"

namespace assetgen {

// The towers: one build per kind (arrow, turret, thunder, venom) in a material per grade, from
// wood to marble and gold, growing taller with the grade and always taller than wide (the game
// scales a tower to the 84-point width of its spot). Frames make the firing animation; the first
// and last frames are the tower at rest.
class TowerArt {
public:
    static engine::Size sizeOf(const GameContent::Tower& tower);
    static engine::Image paint(const GameContent::Tower& tower, int index, int count);
};

}  // namespace assetgen
