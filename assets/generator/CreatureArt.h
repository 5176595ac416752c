#pragma once

#include "assets/generator/GameContent.h"
#include "engine/assets/Image.h"
#include "engine/core/Geometry.h"

namespace assetgen {

// The monsters: a body plan and colour for each kind, chosen from its image name, bosses big
// and horned, kinds that shrug off a tower kind armoured. Frames make a walk cycle. Monsters face
// right; the game mirrors them when they walk left.
class CreatureArt {
public:
    static engine::Size sizeOf(const GameContent::Monster& monster);
    // Frame `index` of `count` (a count below 2 gives the standing picture).
    static engine::Image paint(const GameContent::Monster& monster, int index, int count);
};

}  // namespace assetgen
