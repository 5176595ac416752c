#pragma once

#include <string>

#include "engine/core/Geometry.h"

namespace assetgen {

// One picture to paint: what the manifest says about it, with its texts in its language.
struct FrameRequest {
    std::string name;
    std::string art;
    engine::Size size;  // design points
    std::string icon;
    std::string tone;
    std::string caption;
    std::string text;
    std::string language;
    std::string state;  // "normal", "pressed", "disabled", "glow" or empty
    int position = 0;   // frame number from 0 within an animation, or place in a button's list
    int count = 1;      // frames in the animation
};

}  // namespace assetgen
