#pragma once

#include "engine/action/FadeTo.h"

namespace engine {

// Fades the node to full transparency over the duration.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration);

    FadeOut* clone() const override;

    FadeOut() = default;
};

}  // namespace engine
