/*
 * Fills a layer's box with a single quad. The colour's red, green and blue go into the node's
 * colour and its alpha into colorAlpha_; draw joins them again with the opacity handed down the
 * tree. Without a given size, the box takes the director's window size at creation.
 */
#include "engine/scene/LayerColor.h"

#include <cmath>

#include "engine/backend/Renderer.h"
#include "engine/base/Director.h"

namespace engine {

LayerColor* LayerColor::create(const Color4B& color) {
    return createAutoreleased<LayerColor>(color);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAutoreleased<LayerColor>(color, width, height);
}

bool LayerColor::init(const Color4B& color) {
    Size size = Director::getInstance().getWinSize();
    return init(color, size.width, size.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    if (!Layer::init()) {
        return false;
    }
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    colorAlpha_ = color.a;
    return true;
}

bool LayerColor::getDrawnRect(Rect& rect) const {
    rect = Rect(0, 0, getContentSize().width, getContentSize().height);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    QuadCommand quad;
    quad.transform = transform;
    quad.rect = Rect(0, 0, getContentSize().width, getContentSize().height);
    const Color3B& c = getColor();
    // The two alphas multiply: a fill alpha of 128 under an opacity of 0.5 gives 64.
    quad.color = {c.r, c.g, c.b, static_cast<uint8_t>(std::lround(opacity * colorAlpha_))};
    renderer.drawQuad(quad);
}

}  // namespace engine
