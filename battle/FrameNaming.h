#pragma once

#include <string>
#include <vector>

// Names of the pictures of monsters, towers and bullets in the sprite-frame cache: frames
// base_1.png ... base_N.png for a count N of at least 1, or the single picture base.png.
class FrameNaming {
public:
    static std::string frameName(const std::string& base, int index);
    static std::string stillName(const std::string& base);
    // The picture a record is first shown with.
    static std::string firstFrameName(const std::string& base, int count);
    // Every picture of the animation in order; the still picture alone when count is below 1.
    static std::vector<std::string> frameNames(const std::string& base, int count);
    // Frames 1 to `count` of an animation; empty for a count below 1, never the still picture.
    static std::vector<std::string> animationFrameNames(const std::string& base, int count);
    // prefix + k + suffix for k = first ... last; empty when last is below first.
    static std::vector<std::string> numberedNames(const std::string& prefix, int first, int last,
                                                  const std::string& suffix = ".png");
};
