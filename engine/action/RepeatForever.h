#pragma once

#include "engine/action/Repeat.h"

namespace engine {

// Runs an action again and again until it is stopped.
class RepeatForever : public Repeat {
public:
    static RepeatForever* create(Action* action);
    bool init(Action* action);

    RepeatForever* clone() const override;

    RepeatForever() = default;
};

}  // namespace engine
