#pragma once

#include <vector>

#include "engine/action/ActionGroup.h"

namespace engine {

// Runs its parts together on the same node; it ends when the last of them ends. Null parts are
// skipped.
class Spawn : public ActionGroup {
public:
    template <typename... Parts>
    static Spawn* create(Parts*... parts) {
        return createWithActions({parts...});
    }
    static Spawn* createWithActions(const std::vector<Action*>& parts);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return done_; }
    double advance(double dt) override;
    Spawn* clone() const override;

    Spawn() = default;

private:
    bool done_ = false;
};

}  // namespace engine
