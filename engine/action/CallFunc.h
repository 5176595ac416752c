#pragma once

#include <functional>

#include "engine/action/ActionInstant.h"

namespace engine {

// Calls a function once, when it is reached. The function may remove the node (with clean-up)
// or stop or replace its actions: the node and this action stay valid until it returns.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);

    void update(double t) override;
    CallFunc* clone() const override;

    CallFunc() = default;

private:
    std::function<void()> function_;
};

}  // namespace engine
