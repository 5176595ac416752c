#include "engine/scene/ProgressBar.h"

#include <algorithm>

#include "engine/backend/Renderer.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// Cuts the quad's picture at node-space x = `right`, keeping what lies left of it. An upright
// picture's x runs along the texture's x; one stored turned clockwise has it run down the texture.
bool keepLeftOf(float right, QuadCommand& quad) {
    float kept = std::min(right, quad.rect.getMaxX()) - quad.rect.getMinX();
    if (kept <= 0 || quad.rect.size.width <= 0) {
        return false;
    }
    float fraction = kept / quad.rect.size.width;
    quad.rect.size.width = kept;
    if (quad.textureRotated) {
        quad.textureRect.size.height *= fraction;
    } else {
        quad.textureRect.size.width *= fraction;
    }
    return true;
}

}  // namespace

ProgressBar* ProgressBar::create(Sprite* sprite) {
    return createAutoreleased<ProgressBar>(sprite);
}

ProgressBar::~ProgressBar() = default;

bool ProgressBar::init(Sprite* sprite) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return true;
}

void ProgressBar::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressBar::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

bool ProgressBar::getDrawnRect(Rect& rect) const {
    // The bar is a cut of its sprite's picture.
    return sprite_ && sprite_->getDrawnRect(rect);
}

void ProgressBar::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    QuadCommand quad;
    float spriteOpacity = sprite_ ? sprite_->getOpacity() / 255.0f : 0.0f;
    if (!sprite_ || !sprite_->makeQuad(transform, opacity * spriteOpacity, quad)) {
        return;
    }
    // Flips would mirror the cut; the bar always fills from its left edge.
    quad.flipX = false;
    quad.flipY = false;
    if (keepLeftOf(getContentSize().width * percentage_ / 100.0f, quad)) {
        renderer.drawQuad(quad);
    }
}

}  // namespace engine
