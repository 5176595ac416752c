/*
 * Lays out a text card from three stacked children: a rim, a plate and a label. Each change of
 * text measures the label again and resizes the other two around it, so the card's height follows
 * its text while its width stays fixed. Because placement uses that size, set the text before
 * placing the card.
 */
#include "battle/InfoCard.h"

#include <algorithm>

#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/OutlinedLabel.h"
#include "util/GameFont.h"

namespace {

// The HUD bars' brown and their lighter rim.
constexpr engine::Color4B kPlateColour{52, 34, 18, 225};
constexpr engine::Color4B kEdgeColour{196, 150, 84, 255};
constexpr float kEdge = 2;

}  // namespace

InfoCard* InfoCard::create(float width) {
    return engine::createAutoreleased<InfoCard>(width);
}

bool InfoCard::init(float width) {
    if (!Node::init()) {
        return false;
    }
    width_ = width;
    // Added first so that the plate covers all of it but the rim, with the label on top of both.
    edge_ = engine::LayerColor::create(kEdgeColour);
    addChild(edge_);
    plate_ = engine::LayerColor::create(kPlateColour);
    addChild(plate_);
    label_ = engine::OutlinedLabel::create("", GameFont::kBattleNumbers, kFontSize);
    // The width is fixed and the height of 0 leaves it to the wrapped text, which fitPlate reads
    // back. A 300 wide card wraps its text at 284.
    label_->setDimensions({width_ - 2 * kPadding, 0});
    label_->setAnchorPoint({0, 0});
    label_->setPosition(kPadding, kPadding);
    addChild(label_);
    fitPlate();
    return true;
}

void InfoCard::setText(const std::string& text) {
    label_->setString(text);
    fitPlate();
}

const std::string& InfoCard::getText() const {
    return label_->getString();
}

engine::Size InfoCard::getCardSize() const {
    return getContentSize();
}

void InfoCard::fitPlate() {
    // Text 40 high gives a 300 wide card a height of 56 and an edge layer of 304 by 60. The rim
    // lies outside the content size, which covers the plate alone.
    const float height = label_->getContentSize().height + 2 * kPadding;
    setContentSize({width_, height});
    edge_->setContentSize({width_ + 2 * kEdge, height + 2 * kEdge});
    edge_->setPosition(-kEdge, -kEdge);
    plate_->setContentSize({width_, height});
}

void InfoCard::placeBeside(const engine::Vec2& point, float clearance, const engine::Rect& screen) {
    const engine::Size size = getCardSize();
    float y = point.y + clearance;
    if (y + size.height > screen.getMaxY()) {
        // With the point at 700, a clearance of 20, a card 100 high and a screen top of 768, the
        // upper place would end at 820, so the card goes to 580.
        y = point.y - clearance - size.height;
    }
    // std::clamp needs its low bound not above its high one; the inner max ensures that when the
    // card is wider than the screen, and the card then starts at the left edge. The same holds for
    // the height below.
    const float x = std::clamp(point.x - size.width / 2, screen.getMinX(),
                               std::max(screen.getMinX(), screen.getMaxX() - size.width));
    y = std::clamp(y, screen.getMinY(), std::max(screen.getMinY(), screen.getMaxY() - size.height));
    setPosition(x, y);
}
