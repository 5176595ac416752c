#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Runs a timed action with its progress eased in and out: progress p becomes (2p)^rate / 2 in
// the first half and 1 - (2 - 2p)^rate / 2 in the second, symmetric about the middle, with the
// start and end unchanged.
class EaseInOut : public ActionInterval {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);

    static double ease(double progress, double rate);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    EaseInOut* clone() const override;

    ActionInterval* getInnerAction() const { return inner_.get(); }
    float getRate() const { return rate_; }

    EaseInOut() = default;

private:
    RefPtr<ActionInterval> inner_;
    float rate_ = 1;
};

}  // namespace engine
