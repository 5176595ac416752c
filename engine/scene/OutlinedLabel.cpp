/*
 * Sets up an ordinary Label from a font file, size and outline and returns it, so callers restyle
 * it through Label's own methods.
 */
#include "engine/scene/OutlinedLabel.h"

#include "engine/scene/Label.h"

namespace engine {

Label* OutlinedLabel::create(const std::string& text, const Style& style, float fontSize) {
    auto* label = Label::createWithTTF(text, style.fontFile, fontSize);
    label->setHorizontalAlignment(TextAlignment::Center);
    label->setColor(Color3B::WHITE);
    label->enableOutline(style.outlineColor, style.outlineWidth);
    return label;
}

}  // namespace engine
