#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class LayerColor;
}  // namespace engine

// A small card of text on a dark wooden plate, in the HUD's font and outline: what the battle's
// menus and the HUD tell about a tower, a wave or a monster. It is only looked at: it takes no
// touches, so it can never stand between a player's tap and what lies under it.
class InfoCard : public engine::Node {
public:
    static constexpr float kWidth = 300;
    static constexpr float kFontSize = 17;
    static constexpr float kPadding = 8;

    static InfoCard* create(float width = kWidth);
    using engine::Node::init;
    bool init(float width);

    void setText(const std::string& text);
    const std::string& getText() const;
    // The card's size with its plate.
    engine::Size getCardSize() const;
    // Puts the card beside `point` (screen points), above it when there is room, else below,
    // and always inside `screen`.
    void placeBeside(const engine::Vec2& point, float clearance, const engine::Rect& screen);

    InfoCard() = default;

private:
    void fitPlate();

    float width_ = kWidth;
    engine::LayerColor* plate_ = nullptr;  // a child
    engine::LayerColor* edge_ = nullptr;   // a child
    engine::Label* label_ = nullptr;       // a child
};
