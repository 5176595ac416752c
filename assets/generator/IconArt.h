#pragma once

#include <string>

#include "assets/generator/Canvas.h"

namespace assetgen {

// Small symbols drawn into a square of `size` points around a centre: the pictures on buttons,
// plates and signs.
class IconArt {
public:
    // False for a name it does not know.
    static bool draw(Canvas& canvas, const std::string& icon, engine::Vec2 centre, float size);
};

}  // namespace assetgen
