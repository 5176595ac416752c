#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

// A horizontal bar that shows its sprite's picture from the left edge up to a percentage of its
// width. The bar is as large as the sprite and centred on its position by default; the sprite
// lends only its picture and tint, not its place.
class ProgressBar : public Node {
public:
    static ProgressBar* create(Sprite* sprite);

    using Node::init;
    bool init(Sprite* sprite);

    // Kept within 0 to 100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;
    bool getDrawnRect(Rect& rect) const override;

    ProgressBar() = default;

protected:
    ~ProgressBar() override;

private:
    RefPtr<Sprite> sprite_;
    float percentage_ = 0;
};

}  // namespace engine
