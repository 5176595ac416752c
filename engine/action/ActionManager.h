#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/action/Action.h"
#include "engine/action/ActionEntry.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class Action;
class Node;

// Runs the actions of every node. A node with actions is held until its last action is gone;
// actions added to a node that is not running wait, paused, until it enters. Each frame steps the
// nodes in the order they first got an action, and each node's actions in the order added.
class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // Over every node (benchmarks).
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    static ActionEntry* find(const Node* target) { return target ? target->actionEntry_ : nullptr; }
    // Empties the slot and stops the action.
    void dropAction(ActionEntry& entry, std::size_t index);
    // Steps one action of the entry and hands the rest of the frame on to what it started.
    // Inline: most steps end with the action still running, and a frame takes many.
    void stepAction(ActionEntry& entry, std::size_t index, double dt) {
        // Not held: an action dropped during the walk is kept until it ends.
        Action* const action = entry.actions[index].get();
        const std::size_t countBefore = entry.actions.size();
        const double rest = action->advance(dt);
        if (action->isDone()) {
            finishStep(entry, index, action, countBefore, rest, dt);
        }
    }
    // Drops the action that ended and runs what it started on its node with the rest of dt.
    void finishStep(ActionEntry& entry, std::size_t index, Action* action, std::size_t countBefore,
                    double rest, double dt);
    void markUntidy(ActionEntry& entry);
    // Outside a frame's walk and the stop() of a removal: closes the empty slots of the entries
    // and lets those without actions go.
    void tidyAfterRemoval();
    void closeGaps(ActionEntry& entry);
    void tidyAfterFrame();
    void letGoOfDroppedActions();
    // Entries let go are kept for the nodes that get actions next, which would otherwise
    // allocate an entry and its list of actions every time.
    std::unique_ptr<ActionEntry> takeSpareEntry();
    void keepSpareEntry(std::unique_ptr<ActionEntry> entry);
    static constexpr std::size_t kSpareEntriesKept = 64;
    void closeEmptyEntrySlots();
    // How many of the entry's actions the frame's walk steps: those it had as the walk began.
    std::size_t actionsToWalk(const ActionEntry& entry) const {
        return entry.countedWalk == walk_ ? entry.actionsAtWalkStart : entry.actions.size();
    }

    // In the order the nodes got their first action; empty where an entry has gone.
    std::vector<std::unique_ptr<ActionEntry>> entries_;
    std::size_t emptyEntrySlots_ = 0;
    // Entries with empty action slots, tidied when the frame's walk ends.
    std::vector<ActionEntry*> untidy_;
    // The actions dropped during the frame's walk, held until it ends.
    std::vector<RefPtr<Action>> droppedInWalk_;
    std::vector<std::unique_ptr<ActionEntry>> spareEntries_;
    // Counts the frames' walks; entries note their counts by it.
    uint64_t walk_ = 0;
    int updating_ = 0;
    // How many removals are inside the stop() of the action they removed.
    int stopping_ = 0;
};

}  // namespace engine
