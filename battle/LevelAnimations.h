#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/action/Animation.h"
#include "engine/core/RefPtr.h"

namespace engine {
class Animate;
}

// The frame animations of a level's towers and shots, each built once from the sprite-frame
// cache and played by every action made from it: a shot only makes its action. Cleared with the
// level, so that the pictures of a level left behind are not held here.
class LevelAnimations {
public:
    // Frames base_1.png ... base_N.png for a count N, `delayPerFrame` seconds each, `loops`
    // times (negative: without end), as FrameAnimation::animate plays them.
    engine::Animate* animate(const std::string& base, int count, float delayPerFrame, int loops);
    void clear() { byBase_.clear(); }
    std::size_t size() const;

private:
    static constexpr std::size_t kVariantsKept = 8;

    struct Entry {
        int count;
        float delayPerFrame;
        int loops;
        engine::RefPtr<engine::Animation> animation;
    };

    engine::Animation* find(const std::string& base, int count, float delayPerFrame, int loops);

    std::unordered_map<std::string, std::vector<Entry>> byBase_;
};
