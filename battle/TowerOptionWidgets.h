#pragma once

#include <functional>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Label;
class MenuItemSprite;
}  // namespace engine

// The pieces both ring menus are made of: price labels in one style, and the see-through buttons
// that close a menu as soon as they are pressed.
class TowerOptionWidgets {
public:
    static constexpr float kPriceFontSize = 16;
    // The build and sell effects stand a little above the spot.
    static constexpr float kEffectRaise = 0.08f;

    static engine::Label* createPriceLabel(const std::string& text);
    // "Lock" in the build's language.
    static std::string lockText();
    // A button with no picture of its own, hit-testable over `size`, that acts on press.
    static engine::MenuItemSprite* createClearButton(const engine::Size& size,
                                                     std::function<void()> onPress);
};
