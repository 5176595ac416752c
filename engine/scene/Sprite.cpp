/*
 * Turns a sprite frame into one textured quad. Files, textures, texture rects and frame names are
 * first resolved to a SpriteFrame, which setSpriteFrame stores and takes the content size from.
 * Drawing works out the picture's rect anew from the frame, the flips and the content size, so the
 * setters keep no geometry up to date and only report the change through drawnRectChanged.
 */
#include "engine/scene/Sprite.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Director.h"
#include "engine/scene/DrawColor.h"

namespace engine {
namespace {

// With a content scale factor of 2, a frame 100 pixels wide measures 50 points. A factor of zero
// or less counts as 1, which keeps the division defined.
float pointsPerPixel() {
    float factor = Director::getInstance().getContentScaleFactor();
    return factor > 0 ? 1.0f / factor : 1.0f;
}

}  // namespace

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    return createWithTexture(TextureCache::getInstance().addImage(file));
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return createWithSpriteFrame(SpriteFrame::createWithTexture(texture));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createAutoreleased<Sprite>(frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

Sprite::~Sprite() = default;

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return Node::init();
}

bool Sprite::init(SpriteFrame* frame) {
    if (!init()) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    frame_ = frame;
    // Needed for a null frame too, because getDrawnRect returns false from then on.
    drawnRectChanged();
    if (frame) {
        setContentSize(frame->getOriginalSize() * pointsPerPixel());
    }
}

void Sprite::setSpriteFrame(const std::string& name) {
    // The check keeps a failed lookup away from the pointer overload, where null would empty the
    // picture.
    if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name)) {
        setSpriteFrame(frame);
    }
}

void Sprite::setTexture(Texture* texture) {
    setSpriteFrame(SpriteFrame::createWithTexture(texture));
}

Texture* Sprite::getTexture() const {
    return frame_ ? frame_->getTexture() : nullptr;
}

void Sprite::setTextureRect(const Rect& pixelRect) {
    if (Texture* texture = getTexture()) {
        setSpriteFrame(SpriteFrame::create(texture, pixelRect));
    }
}

// Needs a frame; makeQuad and getDrawnRect check for one first. At scale 1, a 100x80 original
// trimmed to 60x40 with offset (10, 5) gives the origin (20 + 10, 20 + 5) = (30, 25).
Rect Sprite::pictureRectInPoints() const {
    const Size& original = frame_->getOriginalSize();
    const Size& trimmed = frame_->getRect().size;
    // The frame's offset runs from the untrimmed centre to the trimmed one, y up.
    Vec2 origin((original.width - trimmed.width) / 2 + frame_->getOffset().x,
                (original.height - trimmed.height) / 2 + frame_->getOffset().y);
    float scale = pointsPerPixel();
    Rect picture(origin * scale, trimmed * scale);
    // A flip mirrors the trimmed picture's place inside the box as well as the picture.
    const Size& box = getContentSize();
    if (flippedX_) {
        // The margins swap sides: in a box 100 wide, a picture from 30 to 90 moves to 100 - 90 =
        // 10.
        picture.origin.x = box.width - picture.getMaxX();
    }
    if (flippedY_) {
        picture.origin.y = box.height - picture.getMaxY();
    }
    return picture;
}

bool Sprite::makeQuad(const AffineTransform& transform, float opacity, QuadCommand& quad) const {
    if (!frame_ || !frame_->getTexture()) {
        return false;
    }
    quad.transform = transform;
    quad.rect = pictureRectInPoints();
    quad.texture = frame_->getTexture();
    quad.textureRect = frame_->getTextureRect();
    quad.textureRotated = frame_->isRotated();
    quad.flipX = flippedX_;
    quad.flipY = flippedY_;
    quad.color = drawColor(getColor(), opacity);
    return true;
}

bool Sprite::getDrawnRect(Rect& rect) const {
    if (!frame_ || !frame_->getTexture()) {
        return false;
    }
    rect = pictureRectInPoints();
    return true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    QuadCommand quad;
    if (makeQuad(transform, opacity, quad)) {
        renderer.drawQuad(quad);
    }
}

}  // namespace engine
