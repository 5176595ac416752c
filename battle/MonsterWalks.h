#pragma once

#include <vector>

#include "engine/action/Action.h"
#include "engine/core/RefPtr.h"

class MonsterMove;
namespace engine {
class Node;
}

// Every monster walk of one spawner, stepped in one pass a frame, in the order the walks began.
// It runs as one endless action on the spawner, which got it when its first walk began: so the
// walks keep the place in the frame that actions of their own, begun then, would have had.
class MonsterWalks : public engine::Action {
public:
    static constexpr int kTag = 0x57a1c;

    // The walks `walk` joins: those of its parent (or of itself, without one).
    static void join(MonsterMove* walk);
    bool init() { return true; }

    void stop() override;
    bool isDone() const override { return false; }
    double advance(double dt) override;
    MonsterWalks* clone() const override;

    MonsterWalks() = default;

protected:
    ~MonsterWalks() override;

private:
    // A walk that ends leaves the list once the frame's pass is over.
    void dropEnded();

    std::vector<engine::RefPtr<MonsterMove>> walks_;
};
