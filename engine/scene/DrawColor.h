#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Geometry.h"

namespace engine {

// The alpha byte of an opacity from 0 to 1 (a node's own opacity times its ancestors').
inline uint8_t alphaOf(float opacity) {
    return static_cast<uint8_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
}

// The colour a node hands the renderer: its own tint at its cumulative opacity.
inline Color4B drawColor(const Color3B& color, float opacity) {
    return {color.r, color.g, color.b, alphaOf(opacity)};
}

}  // namespace engine
