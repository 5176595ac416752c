/*
 * Holds the parts of a composite action and copies them for its clone.
 */
#include "engine/action/ActionGroup.h"

namespace engine {

bool ActionGroup::init(const std::vector<Action*>& parts) {
    for (Action* part : parts) {
        // Dropping nulls here lets cloneParts call each part without a check.
        if (part) {
            parts_.emplace_back(part);
        }
    }
    return true;
}

std::vector<Action*> ActionGroup::cloneParts() const {
    std::vector<Action*> copies;
    copies.reserve(parts_.size());
    for (const auto& part : parts_) {
        copies.push_back(part->clone());
    }
    return copies;
}

}  // namespace engine
