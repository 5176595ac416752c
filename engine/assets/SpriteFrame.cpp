/*
 * Builds frames that describe a rectangle of a texture, either from explicit measures or covering
 * the whole texture. The create functions supply the arguments, init stores them, and
 * getTextureRect derives the stored area from them.
 */
#include "engine/assets/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    return createAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture) {
    // Checked here because the size is read from the texture before init could refuse it.
    if (!texture) {
        return nullptr;
    }
    Rect whole(0, 0, static_cast<float>(texture->getPixelsWide()),
               static_cast<float>(texture->getPixelsHigh()));
    return create(texture, whole);
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    if (!texture) {
        return false;
    }
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = (originalSize == Size()) ? rect.size : originalSize;
    return true;
}

Rect SpriteFrame::getTextureRect() const {
    if (!rotated_) {
        return rect_;
    }
    // A rotated frame of 30 by 10 covers 10 by 30 pixels in the texture, from the same origin.
    return {rect_.origin, Size(rect_.size.height, rect_.size.width)};
}

SpriteFrame::~SpriteFrame() = default;

}  // namespace engine
