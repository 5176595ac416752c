#include "engine/action/ActionManager.h"

#include <algorithm>
#include <utility>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace engine {

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    ActionEntry* entry = find(target);
    if (!entry) {
        entries_.push_back(takeSpareEntry());
        entry = entries_.back().get();
        entry->target = target;
        entry->paused = paused;
        entry->slot = entries_.size() - 1;
        target->actionEntry_ = entry;
    }
    if (updating_ > 0 && entry->countedWalk != walk_) {
        entry->countedWalk = walk_;
        entry->actionsAtWalkStart = entry->actions.size();
    }
    entry->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::dropAction(ActionEntry& entry, std::size_t index) {
    RefPtr<Action> keep = std::exchange(entry.actions[index], nullptr);
    markUntidy(entry);
    if (updating_ > 0) {
        // Let go once the walk ends: the walk steps actions without holding them.
        droppedInWalk_.push_back(keep);
    }
    // A stop() may remove actions again, of this node or another; until it returns, the entries
    // it empties stay, since a removal further out still walks one of them.
    ++stopping_;
    keep->stop();
    --stopping_;
}

void ActionManager::markUntidy(ActionEntry& entry) {
    if (!entry.untidy) {
        entry.untidy = true;
        untidy_.push_back(&entry);
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    ActionEntry* entry = find(action->getOriginalTarget());
    if (!entry) {
        return;
    }
    auto& actions = entry->actions;
    auto it = std::find(actions.begin(), actions.end(), action);
    if (it == actions.end()) {
        return;
    }
    dropAction(*entry, static_cast<std::size_t>(it - actions.begin()));
    tidyAfterRemoval();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    ActionEntry* entry = find(target);
    if (!entry) {
        return;
    }
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            dropAction(*entry, i);
            break;
        }
    }
    tidyAfterRemoval();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Every node of a removed subtree comes through here; most have no actions at all.
    ActionEntry* entry = find(target);
    if (!entry) {
        return;
    }
    // Held: stopping the last action may otherwise let the entry, and the node, go meanwhile.
    RefPtr<Node> keepTarget = entry->target;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i]) {
            dropAction(*entry, i);
        }
    }
    tidyAfterRemoval();
}

void ActionManager::removeAllActions() {
    for (const auto& entry : entries_) {
        if (entry) {
            for (auto& action : entry->actions) {
                if (updating_ > 0 && action) {
                    droppedInWalk_.push_back(std::move(action));
                }
                action = nullptr;
            }
            markUntidy(*entry);
        }
    }
    tidyAfterFrame();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const ActionEntry* entry = find(target)) {
        for (const auto& action : entry->actions) {
            if (action && action->getTag() == tag) {
                return action.get();
            }
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const ActionEntry* entry = find(target);
    if (!entry) {
        return 0;
    }
    return static_cast<std::size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(),
                      [](const RefPtr<Action>& action) { return action != nullptr; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t count = 0;
    for (const auto& entry : entries_) {
        if (entry) {
            count += getNumberOfRunningActionsInTarget(entry->target.get());
        }
    }
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (ActionEntry* entry = find(target)) {
        entry->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (ActionEntry* entry = find(target)) {
        entry->paused = false;
    }
}

void ActionManager::update(float dt) {
    ++updating_;
    ++walk_;
    // Entries and actions added while stepping wait for the next frame, whichever entry they
    // join (but for the next link of a chain, see stepAction): an entry that gets an action
    // during the walk notes how many it had before, since an action's call-back may add actions
    // to a node whose entry comes later.
    const std::size_t entryCount = entries_.size();
    for (std::size_t e = 0; e < entryCount; ++e) {
        ActionEntry* entry = entries_[e].get();
        // The entry, which holds its node, stays until the walk ends even when its last action
        // goes: entries are let go only outside the walk.
        if (!entry || entry->paused) {
            continue;
        }
        // Read once: an action added to this entry from now on notes the count it had, this one.
        const std::size_t count = actionsToWalk(*entry);
        for (std::size_t a = 0; a < count; ++a) {
            if (entry->actions[a] && !entry->paused) {
                stepAction(*entry, a, dt);
            }
        }
    }
    --updating_;
    letGoOfDroppedActions();
    tidyAfterFrame();
}

void ActionManager::letGoOfDroppedActions() {
    if (updating_ > 0) {
        return;
    }
    // Swapped out first: letting go may call back into this manager. Swapped back, when nothing
    // came meanwhile, to keep the room for the next frame.
    std::vector<RefPtr<Action>> dropped;
    dropped.swap(droppedInWalk_);
    dropped.clear();
    if (droppedInWalk_.empty()) {
        droppedInWalk_.swap(dropped);
    }
}

void ActionManager::finishStep(ActionEntry& entry, std::size_t index, Action* action,
                               std::size_t countBefore, double rest, double dt) {
    const std::size_t countAfter = entry.actions.size();
    if (entry.actions[index] == action) {
        dropAction(entry, index);
    }
    // What an action started on its own node as it ended (a chain that restarts itself from its
    // last call-back) goes on with the rest of this frame, so that a long chain keeps its pace.
    // An action that took no time passes nothing on: a chain of such links would never end.
    if (rest <= 0 || rest >= dt || entry.paused) {
        return;
    }
    for (std::size_t added = countBefore; added < countAfter; ++added) {
        if (entry.actions[added] && !entry.paused) {
            stepAction(entry, added, rest);
        }
    }
}

void ActionManager::tidyAfterRemoval() {
    if (stopping_ > 0) {
        return;
    }
    // Outside a frame's walk and a stop() the entries are tidied as soon as they have a gap, so
    // the list is short.
    tidyAfterFrame();
}

void ActionManager::closeGaps(ActionEntry& entry) {
    entry.untidy = false;
    std::erase_if(entry.actions, [](const RefPtr<Action>& action) { return !action; });
    if (!entry.actions.empty()) {
        return;
    }
    entry.target->actionEntry_ = nullptr;
    // Out of the list, and made as new, before the node goes: letting go of it may call back
    // into this manager.
    std::unique_ptr<ActionEntry> finished = std::move(entries_[entry.slot]);
    ++emptyEntrySlots_;
    RefPtr<Node> leaving = std::move(finished->target);
    keepSpareEntry(std::move(finished));
}

std::unique_ptr<ActionEntry> ActionManager::takeSpareEntry() {
    if (spareEntries_.empty()) {
        return std::make_unique<ActionEntry>();
    }
    std::unique_ptr<ActionEntry> entry = std::move(spareEntries_.back());
    spareEntries_.pop_back();
    return entry;
}

void ActionManager::keepSpareEntry(std::unique_ptr<ActionEntry> entry) {
    if (spareEntries_.size() >= kSpareEntriesKept) {
        return;
    }
    // As a new entry, but for the room its list of actions has.
    entry->target = nullptr;
    entry->actions.clear();
    entry->paused = false;
    entry->untidy = false;
    entry->slot = 0;
    entry->countedWalk = 0;
    entry->actionsAtWalkStart = 0;
    spareEntries_.push_back(std::move(entry));
}

void ActionManager::tidyAfterFrame() {
    if (updating_ > 0) {
        return;
    }
    while (!untidy_.empty()) {
        std::vector<ActionEntry*> entries;
        entries.swap(untidy_);
        for (ActionEntry* entry : entries) {
            closeGaps(*entry);
        }
    }
    // As outside a frame: the walk skips empty slots, and closing them costs a pass over every
    // entry, so they are closed once they are half the list.
    if (emptyEntrySlots_ * 2 > entries_.size()) {
        closeEmptyEntrySlots();
    }
}

void ActionManager::closeEmptyEntrySlots() {
    if (updating_ > 0 || emptyEntrySlots_ == 0) {
        return;
    }
    std::erase_if(entries_, [](const std::unique_ptr<ActionEntry>& entry) { return !entry; });
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        entries_[i]->slot = i;
    }
    emptyEntrySlots_ = 0;
}

}  // namespace engine
