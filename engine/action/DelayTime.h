#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Does nothing for the duration; a wait inside a sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration);

    DelayTime* clone() const override;

    DelayTime() = default;
};

}  // namespace engine
