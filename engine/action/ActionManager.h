#pragma once

#include <memory>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class Action;
class Node;

// Runs the actions of every node. A node with actions is held until its last action is gone;
// actions added to a node that is not running wait, paused, until it enters.
class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        RefPtr<Node> target;
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
    };
    Entry* find(const Node* target) const;
    // Steps one action of the entry and hands the rest of the frame on to what it started.
    void stepAction(Entry& entry, std::size_t index, double dt);
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    int updating_ = 0;
};

}  // namespace engine
