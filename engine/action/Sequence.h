#pragma once

#include <vector>

#include "engine/action/ActionGroup.h"

namespace engine {

// Runs its parts one after another on one timeline: the time left over in the frame in which a
// part ends goes on into the next part, and instant parts (call-backs) act in the frame they are
// reached, so a call-back at the end runs in the frame the sequence ends. Null parts are
// skipped.
class Sequence : public ActionGroup {
public:
    template <typename... Parts>
    static Sequence* create(Parts*... parts) {
        return createWithActions({parts...});
    }
    static Sequence* createWithActions(const std::vector<Action*>& parts);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return done_; }
    double advance(double dt) override;
    Sequence* clone() const override;

    Sequence() = default;

private:
    void startPart(std::size_t index);

    std::size_t current_ = 0;
    bool done_ = false;
};

}  // namespace engine
