#pragma once

#include <string>

#include "engine/assets/SpriteFrame.h"
#include "engine/backend/Renderer.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

// A picture: a sprite frame drawn as one quad, centred on its position by default. Its content
// size is the frame's untrimmed size in points (texture pixels over the director's content scale
// factor). A sprite without a frame is empty: it keeps its content size and draws nothing.
class Sprite : public Node {
public:
    static Sprite* create();
    // A missing or unreadable file gives an empty sprite; the texture cache logs it.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A missing frame gives an empty sprite; the frame cache logs it.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    using Node::init;
    bool init() override;
    bool init(SpriteFrame* frame);

    // Null empties the picture and leaves the content size as it is.
    void setSpriteFrame(SpriteFrame* frame);
    // A missing frame is logged by the frame cache and leaves the picture as it is.
    void setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // The whole texture becomes the picture.
    void setTexture(Texture* texture);
    Texture* getTexture() const;
    // Shows an upright part of the current texture, in texture pixels (top-left origin).
    void setTextureRect(const Rect& pixelRect);

    // Mirror the picture inside the sprite's box.
    void setFlippedX(bool flipped) {
        flippedX_ = flipped;
        drawnRectChanged();
    }
    void setFlippedY(bool flipped) {
        flippedY_ = flipped;
        drawnRectChanged();
    }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    // The quad that draws the picture in node space; false for an empty sprite. Widgets that show
    // a sprite's picture in their own way start from it.
    bool makeQuad(const AffineTransform& transform, float opacity, QuadCommand& quad) const;
    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;
    bool getDrawnRect(Rect& rect) const override;

    Sprite() = default;

protected:
    ~Sprite() override;

private:
    // Where the trimmed picture lies inside the untrimmed box, in points.
    Rect pictureRectInPoints() const;

    RefPtr<SpriteFrame> frame_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine
