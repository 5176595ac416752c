#pragma once

#include <string>

#include "assets/generator/Canvas.h"
#include "assets/generator/FrameRequest.h"
#include "assets/generator/TextRenderer.h"

namespace assetgen {

// Animated effects of the battle: explosions, smoke, dust, frost and the warning flash. A
// request's position and count say which moment of the animation to draw.
class EffectArt {
public:
    static bool knows(const std::string& art);
    // False for an art it does not know.
    static bool paint(Canvas& canvas, const FrameRequest& request, TextRenderer& text);
};

}  // namespace assetgen
