#pragma once

#include <vector>

#include "engine/action/Action.h"
#include "engine/core/RefPtr.h"

namespace engine {

// An action made of other actions, which it holds. Null parts are skipped.
class ActionGroup : public Action {
public:
    bool init(const std::vector<Action*>& parts);

protected:
    const std::vector<RefPtr<Action>>& getParts() const { return parts_; }
    // Fresh copies of every part, for the clone of the whole group.
    std::vector<Action*> cloneParts() const;

private:
    std::vector<RefPtr<Action>> parts_;
};

}  // namespace engine
