#pragma once

#include <string>

#include "engine/backend/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

// A line or box of TrueType text, centred on its position by default. Its content size is what
// the director's renderer measures for the text in its style; the node's colour is the text's.
class Label : public Node {
public:
    // A zero-sized box means one line as wide as the text.
    static Label* createWithTTF(
        const std::string& text, const std::string& fontFile, float fontSize,
        const Size& dimensions = {}, TextAlignment alignment = TextAlignment::Left,
        VerticalTextAlignment verticalAlignment = VerticalTextAlignment::Top);

    using Node::init;
    bool init(const std::string& text, const TextStyle& style);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontSize(float size);
    float getFontSize() const { return style_.fontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return style_.dimensions; }
    void setHorizontalAlignment(TextAlignment alignment);
    void setVerticalAlignment(VerticalTextAlignment alignment);
    TextAlignment getHorizontalAlignment() const { return style_.alignment; }
    VerticalTextAlignment getVerticalAlignment() const { return style_.verticalAlignment; }
    void enableOutline(const Color4B& color, int size);
    void disableOutline();
    const TextStyle& getStyle() const { return style_; }

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

    Label() = default;

protected:
    // Text has no box here before it is laid out by the renderer.
    bool drawsOutsideKnownRect() const override { return true; }
    ~Label() override;

private:
    void remeasure();

    std::string text_;
    TextStyle style_;
};

}  // namespace engine
