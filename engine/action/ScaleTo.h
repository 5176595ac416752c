#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Changes the node's x and y scale to fixed values over the duration.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(double t) override;
    ScaleTo* clone() const override;

    ScaleTo() = default;

private:
    float scaleX_ = 1;
    float scaleY_ = 1;
    float startX_ = 1;
    float startY_ = 1;
    float endX_ = 1;
    float endY_ = 1;
};

}  // namespace engine
