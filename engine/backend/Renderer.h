#pragma once

#include <string>

#include "engine/core/Geometry.h"

namespace engine {

class Texture;

// A textured or plain quad: the node-space rectangle `rect`, placed in the world by `transform`.
// With a texture, `textureRect` (in texture pixels) is the picture's part, stored turned 90
// degrees clockwise when `textureRotated` is set; flips mirror the picture inside the quad.
struct QuadCommand {
    AffineTransform transform;
    Rect rect;
    const Texture* texture = nullptr;
    Rect textureRect;
    bool textureRotated = false;
    bool flipX = false;
    bool flipY = false;
    Color4B color;
};

enum class TextAlignment { Left, Center, Right };
enum class VerticalTextAlignment { Top, Center, Bottom };

struct TextStyle {
    std::string fontFile;
    float fontSize = 12;
    // Zero width: one line as wide as the text; otherwise lines wrap inside the box.
    Size dimensions;
    TextAlignment alignment = TextAlignment::Left;
    VerticalTextAlignment verticalAlignment = VerticalTextAlignment::Top;
    bool outline = false;
    Color4B outlineColor{0, 0, 0, 255};
    int outlineSize = 0;
};

struct TextCommand {
    AffineTransform transform;
    Rect rect;
    std::string text;
    TextStyle style;
    Color4B color;
};

// Receives the scene's drawing, node by node in draw order, in design points.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame() {}
    virtual void endFrame() {}
    virtual void drawQuad(const QuadCommand& command) = 0;
    virtual void drawText(const TextCommand& command) = 0;
    // Clips what follows to a world-space rectangle, inside any clip already set.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
    virtual Size measureText(const TextStyle& style, const std::string& text) = 0;
};

}  // namespace engine
