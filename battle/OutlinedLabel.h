#pragma once

#include <string>

namespace engine {
class Label;
}  // namespace engine

// The battle's numbers (HUD values, gold for a kill, menu prices): white, centred text with a
// one-point brown outline, so they read on any part of the map.
class OutlinedLabel {
public:
    static constexpr const char* kFontFile = "fonts/simhei.ttf";

    static engine::Label* create(const std::string& text, float fontSize);
};
