#pragma once

#include <string>
#include <vector>

namespace engine {
class Animate;
}  // namespace engine

// Frame animations of monsters and of what the monster layer shows about them. Frames missing
// from the cache keep their place and time as empty pictures, so timing never depends on art.
class MonsterFrames {
public:
    // prefix + k + suffix for k = first ... last.
    static std::vector<std::string> numberedNames(const std::string& prefix, int first, int last,
                                                  const std::string& suffix = ".png");
    // The given frames, `delayPerFrame` seconds each, `loops` times (negative: without end).
    static engine::Animate* animate(const std::vector<std::string>& frameNames, float delayPerFrame,
                                    int loops = 1);
};
