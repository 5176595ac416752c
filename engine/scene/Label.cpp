/*
 * A text node that keeps its string and style and sizes itself to the measured text. Setters that
 * call remeasure() refresh the content size, and draw() later uses that size as the text's
 * rectangle. Measuring and drawing both hand the renderer the same stored style, apart from the
 * outline's fading.
 */
#include "engine/scene/Label.h"

#include "engine/backend/Backend.h"
#include "engine/base/Director.h"
#include "engine/scene/DrawColor.h"

namespace engine {

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextAlignment alignment,
                            VerticalTextAlignment verticalAlignment) {
    TextStyle style;
    style.fontFile = fontFile;
    style.fontSize = fontSize;
    style.dimensions = dimensions;
    style.alignment = alignment;
    style.verticalAlignment = verticalAlignment;
    return createAutoreleased<Label>(text, style);
}

Label::~Label() = default;

bool Label::init(const std::string& text, const TextStyle& style) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    style_ = style;
    // Comes last, as it reads the text and style set above.
    remeasure();
    return true;
}

void Label::setString(const std::string& text) {
    // An unchanged string is not measured again, so setting the same text each frame stays cheap.
    if (text != text_) {
        text_ = text;
        remeasure();
    }
}

void Label::setFontSize(float size) {
    style_.fontSize = size;
    remeasure();
}

void Label::setDimensions(const Size& dimensions) {
    style_.dimensions = dimensions;
    remeasure();
}

void Label::setHorizontalAlignment(TextAlignment alignment) {
    // Leaves the content size as it is; the new style reaches the renderer with the next draw.
    style_.alignment = alignment;
}

void Label::setVerticalAlignment(VerticalTextAlignment alignment) {
    style_.verticalAlignment = alignment;
}

void Label::enableOutline(const Color4B& color, int size) {
    style_.outline = true;
    style_.outlineColor = color;
    style_.outlineSize = size;
    remeasure();
}

void Label::disableOutline() {
    style_.outline = false;
    style_.outlineSize = 0;
    remeasure();
}

void Label::remeasure() {
    // Without a window there is nothing to measure with; the box, if any, is the best guess.
    Backend* backend = Director::getInstance().getBackend();
    // A label made before a backend exists keeps the fallback size until a setter measures again;
    // setString() does so only for a different text.
    setContentSize(backend ? backend->getRenderer().measureText(style_, text_) : style_.dimensions);
}

void Label::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (text_.empty()) {
        return;
    }
    TextCommand command;
    command.transform = transform;
    command.rect = Rect(0, 0, getContentSize().width, getContentSize().height);
    command.text = text_;
    // A copy, so the faded outline alpha written below does not reach style_ and fades do not add
    // up: at opacity 0.5 an outline alpha of 128 becomes 64 in each draw.
    command.style = style_;
    command.color = drawColor(getColor(), opacity);
    // The outline fades with the text.
    command.style.outlineColor.a = alphaOf(opacity * style_.outlineColor.a / 255.0f);
    renderer.drawText(command);
}

}  // namespace engine
