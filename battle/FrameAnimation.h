#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Animate;
class Node;
class Sprite;
}  // namespace engine

// Pictures and frame animations of the battle, named as FrameNaming names them. Frames missing
// from the cache keep their place and time as empty pictures, so timing never depends on art.
class FrameAnimation {
public:
    // The first picture of a record's frames.
    static engine::Sprite* firstFrameSprite(const std::string& base, int count);
    // The given frames, `delayPerFrame` seconds each, `loops` times (negative: without end).
    static engine::Animate* animate(const std::vector<std::string>& frameNames, float delayPerFrame,
                                    int loops = 1);
    // Frames 1 to `count` of `base`; empty for a count below 1, never the still picture.
    static engine::Animate* animateNumbered(const std::string& base, int count, float delayPerFrame,
                                            int loops = 1);
    // Plays frames 1 to `count` once on `parent`, a little above `spot`, and removes them.
    static void playEffectAt(engine::Node* parent, const std::string& base, int count,
                             const engine::Vec2& spot, float delayPerFrame);
};
