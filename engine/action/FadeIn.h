#pragma once

#include "engine/action/FadeTo.h"

namespace engine {

// Fades the node to full opacity over the duration.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration);

    FadeIn* clone() const override;

    FadeIn() = default;
};

}  // namespace engine
