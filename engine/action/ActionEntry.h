#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/RefPtr.h"

namespace engine {

class Node;

// The actions of one node, as the action manager keeps them; the node observes its entry, so it
// is found without a search. Removed actions leave an empty slot until the entry is tidied, so
// that the indices of a frame's walk stay put.
struct ActionEntry {
    RefPtr<Node> target;
    std::vector<RefPtr<Action>> actions;
    bool paused = false;
    // Whether `actions` has empty slots, and the entry waits to be tidied.
    bool untidy = false;
    // Where the entry stands in the manager's list of entries.
    std::size_t slot = 0;
    // The number of actions the entry had when the frame's walk `countedWalk` began, noted when
    // an action joins it during that walk.
    uint64_t countedWalk = 0;
    std::size_t actionsAtWalkStart = 0;
};

}  // namespace engine
