#include "battle/MonsterWalks.h"

#include <algorithm>

#include "battle/MonsterMove.h"
#include "engine/scene/Node.h"

MonsterWalks::~MonsterWalks() = default;

void MonsterWalks::join(MonsterMove* walk) {
    engine::Node* host = walk->getParent() ? walk->getParent() : walk;
    auto* walks = dynamic_cast<MonsterWalks*>(host->getActionByTag(kTag));
    if (!walks) {
        walks = engine::createAutoreleased<MonsterWalks>();
        walks->setTag(kTag);
        host->runAction(walks);
    }
    walks->walks_.emplace_back(walk);
}

double MonsterWalks::advance(double dt) {
    const unsigned run = getRunId();
    // Walks that begin during the pass start in the next frame, as an action run then would.
    const std::size_t count = walks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The list holds the walk until the pass ends, even once it has left its parent.
        walks_[i]->advanceWalk(dt);
        if (getRunId() != run) {
            return 0;
        }
    }
    dropEnded();
    return 0;
}

void MonsterWalks::dropEnded() {
    std::erase_if(walks_, [](const engine::RefPtr<MonsterMove>& walk) {
        if (walk->isWalking()) {
            return false;
        }
        walk->leaveWalks();
        return true;
    });
}

void MonsterWalks::stop() {
    engine::Action::stop();
    // The spawner leaves with its walks. The list stays as it is: this may run inside the pass.
    for (const auto& walk : walks_) {
        walk->cutWalk();
        walk->leaveWalks();
    }
}

MonsterWalks* MonsterWalks::clone() const {
    return engine::createAutoreleased<MonsterWalks>();
}
