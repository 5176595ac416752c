#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

// One frame of a sheet as its ".plist" file gives it; measures in texture pixels.
struct SheetFrameDescription {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size sourceSize;
    bool operator==(const SheetFrameDescription&) const = default;
};

// A sprite sheet: its frames and the texture file, named relative to the ".plist" file's folder.
struct SheetDescription {
    std::string textureFileName;
    Size size;
    std::vector<SheetFrameDescription> frames;
    bool operator==(const SheetDescription&) const = default;
};

}  // namespace engine
