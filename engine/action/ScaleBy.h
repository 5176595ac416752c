#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Multiplies the node's x and y scale by fixed factors over the duration, from the scale it has
// when the action starts.
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(double t) override;
    ScaleBy* clone() const override;

    ScaleBy() = default;

private:
    float scaleX_ = 1;
    float scaleY_ = 1;
    float startX_ = 1;
    float startY_ = 1;
    float endX_ = 1;
    float endY_ = 1;
};

}  // namespace engine
