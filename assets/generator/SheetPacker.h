#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/assets/SheetDescription.h"

namespace assetgen {

// Lays named pictures side by side on one texture, in rows, with a transparent gap between them
// so that filtering never bleeds one frame into the next.
class SheetPacker {
public:
    struct Frame {
        std::string name;
        engine::Image picture;
    };
    struct Result {
        engine::Image texture;
        engine::SheetDescription sheet;  // frames in pixels; the texture name is left to the caller
    };

    static constexpr int kGap = 2;
    static constexpr int kMaxSide = 8192;

    // Nothing when the frames do not fit the largest texture; no frames give a blank texture.
    static std::optional<Result> pack(std::vector<Frame> frames, std::string* why = nullptr);

private:
    struct Layout {
        int width = 0;
        int height = 0;
        std::vector<std::pair<int, int>> origins;
    };

    // Rows of frames within `width`; nothing when a frame is wider.
    static std::optional<Layout> layOut(const std::vector<Frame>& frames, int width);
    static std::optional<Layout> smallestLayout(const std::vector<Frame>& frames);
};

}  // namespace assetgen
