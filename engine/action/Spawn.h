#pragma once

#include <vector>

#include "engine/action/Action.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Runs its parts together on the same node; it ends when the last of them ends. Null parts are
// skipped.
class Spawn : public Action {
public:
    template <typename... Parts>
    static Spawn* create(Parts*... parts) {
        return createWithActions({parts...});
    }
    static Spawn* createWithActions(const std::vector<Action*>& parts);
    bool init(const std::vector<Action*>& parts);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return done_; }
    double advance(double dt) override;
    Spawn* clone() const override;

    Spawn() = default;

private:
    std::vector<RefPtr<Action>> parts_;
    bool done_ = false;
};

}  // namespace engine
