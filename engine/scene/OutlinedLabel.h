#pragma once

#include <string>

#include "engine/core/Geometry.h"

namespace engine {

class Label;

// White, centred text with an outline, so that it reads on any background.
class OutlinedLabel {
public:
    struct Style {
        const char* fontFile = "";
        Color4B outlineColor;
        int outlineWidth = 1;
    };

    static Label* create(const std::string& text, const Style& style, float fontSize);
};

}  // namespace engine
