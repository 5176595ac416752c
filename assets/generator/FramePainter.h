#pragma once

#include <optional>
#include <string>

#include "assets/generator/FrameRequest.h"
#include "assets/generator/TextRenderer.h"
#include "engine/assets/Image.h"

namespace assetgen {

// Paints one picture of the manifest by its art name.
class FramePainter {
public:
    explicit FramePainter(TextRenderer& text);

    static bool knows(const std::string& art);
    // Nothing, with `why` set, for an art no painter knows.
    std::optional<engine::Image> paint(const FrameRequest& request, std::string* why) const;

private:
    TextRenderer& text_;
};

}  // namespace assetgen
