#pragma once

#include "engine/assets/Texture.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

namespace engine {

// A named piece of a texture. All measures are in texture pixels. `rect` has the frame's upright
// size; a rotated frame is stored turned 90 degrees clockwise, so in the texture it covers
// rect.size.height by rect.size.width pixels from rect.origin (top-left, y down). `offset` moves
// the trimmed picture from the centre of the untrimmed one, whose size is `originalSize`.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated = false,
                               const Vec2& offset = {}, const Size& originalSize = {});
    // The whole texture as one frame.
    static SpriteFrame* createWithTexture(Texture* texture);
    // An empty original size means the rect's size.
    bool init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
              const Size& originalSize);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    // The pixels the frame covers in its texture, turned as stored.
    Rect getTextureRect() const;

    SpriteFrame() = default;

protected:
    ~SpriteFrame() override;

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
