#pragma once

#include <cstdint>

#include "engine/action/ActionInterval.h"

namespace engine {

// Changes the node's opacity to a value over the duration, from the opacity it has when the
// action starts. The node's children fade with it.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(double t) override;
    FadeTo* clone() const override;

    FadeTo() = default;

private:
    uint8_t opacity_ = 255;
    uint8_t start_ = 255;
};

}  // namespace engine
