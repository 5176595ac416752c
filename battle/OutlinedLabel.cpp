/*
 * Turns text into a centred white label in one fixed font with a thin dark outline, so that
 * callers choose only the words and the size.
 */
#include "battle/OutlinedLabel.h"

#include "engine/core/Geometry.h"
#include "engine/scene/Label.h"

namespace {

constexpr engine::Color4B kOutlineColor{90, 61, 29, 255};
constexpr int kOutlineWidth = 1;

}  // namespace

engine::Label* OutlinedLabel::create(const std::string& text, float fontSize) {
    auto* label = engine::Label::createWithTTF(text, kFontFile, fontSize);
    label->setHorizontalAlignment(engine::TextAlignment::Center);
    label->setColor(engine::Color3B::WHITE);
    label->enableOutline(kOutlineColor, kOutlineWidth);
    return label;
}
