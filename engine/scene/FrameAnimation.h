#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Animate;
class Animation;
class Node;

// Frame animations made from frame names. Frames missing from the cache keep their place and
// time as empty pictures, so timing never depends on art.
class FrameAnimation {
public:
    // The given frames, `delayPerFrame` seconds each, `loops` times (negative: without end).
    static Animate* animate(const std::vector<std::string>& frameNames, float delayPerFrame,
                            int loops = 1);
    // What animate() plays, to be played by several actions.
    static Animation* animation(const std::vector<std::string>& frameNames, float delayPerFrame,
                                int loops = 1);
    // Plays the frames once on `parent` at `spot`, raised by `raise` times the first picture's
    // height, and removes them; nothing without frames or a parent.
    static void playOnceAt(Node* parent, const std::vector<std::string>& frameNames,
                           const Vec2& spot, float delayPerFrame, float raise);
};

}  // namespace engine
