#pragma once

#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Animate;
class Node;
class Sprite;
}  // namespace engine

// Pictures and frame animations of towers, bullets and their menus, named as the records name
// them (FrameNaming).
class TowerFrames {
public:
    // The first picture of a record's frames.
    static engine::Sprite* firstFrameSprite(const std::string& base, int count);
    // Frames 1 to `count` with `delayPerFrame` seconds each, `loops` times (negative: endless);
    // empty for a count below 1.
    static engine::Animate* animate(const std::string& base, int count, float delayPerFrame,
                                    int loops);
    // Plays frames 1 to `count` once on `parent`, a little above `spot`, and removes them.
    static void playEffectAt(engine::Node* parent, const std::string& base, int count,
                             const engine::Vec2& spot, float delayPerFrame);
};
