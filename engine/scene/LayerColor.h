#pragma once

#include "engine/scene/Layer.h"

namespace engine {

// A layer filled with one colour. The colour's alpha shades the layer's own fill only, so a modal
// shade of alpha 128 does not dim the panel it holds; the node's opacity still reaches both.
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    using Layer::init;
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;
    bool getDrawnRect(Rect& rect) const override;

    LayerColor() = default;

    uint8_t getColorAlpha() const { return colorAlpha_; }
    void setColorAlpha(uint8_t alpha) { colorAlpha_ = alpha; }

private:
    uint8_t colorAlpha_ = 255;
};

}  // namespace engine
